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
        if (::mount("tmpfs", QFile::encodeName(mount_).constData(), "tmpfs", 0,
                    "size=512k,mode=0755") != 0)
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

} // namespace
} // namespace sq
