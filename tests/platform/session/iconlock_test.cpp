// One icon per session: the lock lives only in a folder of this user's that nobody else may
// enter, and a lock that is not this user's is never obeyed.
#include "platform/session/iconlock.h"

#include "tests/platform/helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sq {
namespace {

// A display name of this test's own, so that no other copy's lock is met in a shared folder.
QString TestDisplay() {
    return QStringLiteral(":sq-lock-test-%1").arg(getpid());
}

QString LockIn(const QString& folder) {
    return folder + QStringLiteral("/snapquit-icon-x11-_sq-lock-test-") +
           QString::number(getpid()) + QStringLiteral(".lock");
}

// The lock as another copy holds it; owner: the file's owner (-1: this user).
class HeldLock {
public:
    HeldLock(const QString& file, int owner) {
        fd_ = open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && owner >= 0 && fchown(fd_, owner, owner) != 0) {
            close(fd_);
            fd_ = -1;
        }
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0)
            close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// A copy's hold on the lock, let go at the end of the test.
struct Lock {
    int fd = -1;
    ~Lock() { ReleaseIconLock(fd); }
};

class SessionIcon : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("DISPLAY", TestDisplay());
        env_.unset("WAYLAND_DISPLAY");
        env_.set("XDG_RUNTIME_DIR", runtime_.path());
    }
    void TearDown() override { QFile::remove(LockIn(fallback())); }
    static QString fallback() {
        return QDir::tempPath() + QStringLiteral("/snapquit-") + QString::number(getuid());
    }

    QTemporaryDir runtime_;
    test::ScopedEnv env_;
};

TEST_F(SessionIcon, OneCopyHoldsTheIconUntilItLetsGo) {
    Lock first, second;
    EXPECT_TRUE(ClaimIconLock(first.fd));
    EXPECT_TRUE(QFile::exists(LockIn(runtime_.path())));
    EXPECT_FALSE(ClaimIconLock(second.fd));
    ReleaseIconLock(first.fd);
    EXPECT_TRUE(ClaimIconLock(second.fd));
}

// A runtime folder others may write: another user's lock there is no copy of ours, and the lock
// moves to the program's own private folder.
TEST_F(SessionIcon, ASharedRuntimeFolderIsNotTrusted) {
    ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFileDevice::Permissions(0x7777)));
    HeldLock other(LockIn(runtime_.path()), -1);
    ASSERT_TRUE(other.held());
    Lock first, second;
    EXPECT_TRUE(ClaimIconLock(first.fd));
    EXPECT_TRUE(QFile::exists(LockIn(fallback())));
    EXPECT_FALSE(ClaimIconLock(second.fd)) << "the private folder's lock still keeps one icon";
}

// Only the superuser can hand a file to another user.
TEST_F(SessionIcon, AnotherUsersLockIsNotObeyed) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user's";
    HeldLock other(LockIn(runtime_.path()), 65534);
    ASSERT_TRUE(other.held());
    Lock mine;
    EXPECT_TRUE(ClaimIconLock(mine.fd));
}

} // namespace
} // namespace sq
