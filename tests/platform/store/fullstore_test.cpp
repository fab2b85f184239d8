// A save on a full disk: a small tmpfs of its own (root only; skipped where mounting is not
// allowed), filled up to the last few kilobytes.
#include "platform/store/inistore.h"

#include "tests/platform/helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace sq {
namespace {

const QString kApp = QStringLiteral("Snapquit");
const QString kSection = QStringLiteral("Configuration");

SettingValues values(int size) {
    SettingValues v;
    for (int k = 0; k < 20; ++k)
        v.emplace_back(QStringLiteral("sqkey%1").arg(k), QString(size, QChar(u'a' + k)));
    return v;
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        mount_ = dir_.filePath("disk");
        ASSERT_TRUE(QDir().mkpath(mount_));
        if (::mount("tmpfs", QFile::encodeName(mount_).constData(), "tmpfs", 0, size_) != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        mounted_ = true;
        env_.set("XDG_CONFIG_HOME", mount_ + "/config");
    }
    ~FullDisk() override {
        if (mounted_)
            ::umount2(QFile::encodeName(mount_).constData(), MNT_DETACH);
    }

    // Fills the disk, then gives back about `spare` bytes.
    void fillLeaving(qint64 spare) {
        QFile filler(mount_ + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - spare)));
    }

    QByteArray storeBytes() {
        QFile f(StorePath(kApp));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    const char* size_ = "size=512k,mode=0755";
    QTemporaryDir dir_;
    QString mount_;
    bool mounted_ = false;
    test::ScopedEnv env_;
};

TEST_F(FullDisk, ASaveThatDoesNotFitLeavesTheStoreAsItWas) {
    ASSERT_TRUE(StoreWrite(kApp, kSection, "sqverstr", "5100"));
    ASSERT_TRUE(StoreWriteAll(kApp, kSection, values(10)));
    const QByteArray before = storeBytes();
    fillLeaving(4096);

    EXPECT_FALSE(StoreWriteAll(kApp, kSection, values(2000))) << "reported, never success";
    EXPECT_EQ(storeBytes(), before) << "byte for byte";
    EXPECT_EQ(StoreRead(kApp, kSection, "sqverstr"), QString("5100"));
    EXPECT_EQ(QDir(mount_ + "/config/Snapquit").entryList(QDir::Files | QDir::Hidden),
              QStringList{"Snapquit.conf"})
        << "no temporary file or lock left";

    // With room again the same save goes through.
    QFile::remove(mount_ + "/filler");
    EXPECT_TRUE(StoreWriteAll(kApp, kSection, values(2000)));
    EXPECT_EQ(StoreRead(kApp, kSection, "sqkey3"), QString(2000, u'd'));
    EXPECT_EQ(StoreRead(kApp, kSection, "sqverstr"), QString("5100"));
}

// Every amount of room from none to 8 KB, in steps, under a save that grows the store to a
// page and under the first save of all (no folder yet): whatever step fails (the folder, the
// lock file, the new file, its data, its sync, the rename) the save is refused and the store is
// as it was, byte for byte; or the save went through whole.
struct Room {
    bool firstSave;
    qint64 bytes;
    friend void PrintTo(const Room& r, std::ostream* os) {
        *os << (r.firstSave ? "first save, " : "") << r.bytes << " bytes free";
    }
};

class NearlyFullDisk : public FullDisk, public ::testing::WithParamInterface<Room> {
protected:
    NearlyFullDisk() { size_ = "size=64k,mode=0755"; }
};

TEST_P(NearlyFullDisk, ASaveIsWholeOrRefusedWithTheStoreAsItWas) {
    const Room room = GetParam();
    if (!room.firstSave) {
        ASSERT_TRUE(StoreWriteAll(kApp, kSection, values(10)));
    }
    const QByteArray before = storeBytes();
    fillLeaving(room.bytes);

    // A page of data, and a page for the lock file.
    const bool saved = StoreWriteAll(kApp, kSection, values(100));
    if (saved) {
        EXPECT_EQ(StoreRead(kApp, kSection, "sqkey3"), QString(100, u'd'));
        EXPECT_EQ(StoreRead(kApp, kSection, "sqkey19"), QString(100, QChar(u'a' + 19)));
    } else {
        EXPECT_EQ(storeBytes(), before) << "byte for byte";
    }
    const QStringList left =
        QDir(mount_ + "/config/Snapquit").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (saved || !room.firstSave ? QStringList{"Snapquit.conf"} : QStringList{}))
        << "no temporary file or lock left";
    if (room.bytes == 0) {
        EXPECT_FALSE(saved) << "no room at all";
    }
    if (room.bytes == 8192) {
        EXPECT_TRUE(saved) << "room for the lock and the new file";
    }
}

std::vector<Room> rooms() {
    std::vector<Room> r;
    for (qint64 bytes = 0; bytes <= 8192; bytes += 1024)
        r.push_back({false, bytes});
    for (qint64 bytes : {0, 4096, 8192})
        r.push_back({true, bytes});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Steps, NearlyFullDisk, ::testing::ValuesIn(rooms()),
                         [](const ::testing::TestParamInfo<Room>& info) {
                             return (info.param.firstSave ? "first_save_" : "save_") +
                                    std::to_string(info.param.bytes) + "_bytes_free";
                         });

} // namespace
} // namespace sq
