// Starting programs and the help viewer: argv exactly as given, no shell, the current folder
// (or the home folder when it cannot be entered), and a false answer, with the system's reason,
// for what cannot start.
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sq {
namespace {

// Starts real programs from a temporary folder and judges each start by what the started stub
// wrote down, not only by the returned flag. SetUp places a recording stub in bin and makes work
// the current folder; a test then calls startProgram or showHelp and waits for prog.json, which
// gives the argv and folder the child really had. The current folder belongs to the whole process,
// so every test that moves it has to put it back. The last tests need no child process: they check
// file names, existence and folders directly on LinuxPlatform.
class LinuxStartProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before setCurrent below, since TearDown returns to it.
        home_ = QDir::currentPath();
        QDir().mkpath(path("work"));
        QDir::setCurrent(path("work"));
        test::WriteRecorder(path("bin/prog"), out());
    }
    // Runs before root_ is destroyed, so the process is not left standing in a deleted folder when
    // the next test begins.
    void TearDown() override { QDir::setCurrent(home_); }

    QString path(const QString& rel) const { return root_.filePath(rel); }
    QString out() const { return root_.filePath("prog.json"); }

    QTemporaryDir root_;
    QString home_;
    LinuxPlatform platform_;
};

TEST_F(LinuxStartProgram, ArgumentsReachTheProgramUntouched) {
    // Each of these would change if a shell or a joined command line came between: $HOME would be
    // expanded, a;b|c split into commands, the empty argument dropped and * replaced by file
    // names. Seven go in and the same seven must come out.
    const QStringList args{"/S", "two words", "$HOME", "a;b|c", "\"quoted\"", "", "*"};
    ASSERT_TRUE(platform_.startProgram(path("bin/prog"), args, Show::Normal));
    const auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, args);
    // A process is told its folder with symbolic links resolved, so the expected path is resolved
    // too; the temporary folder may lie behind a link.
    EXPECT_EQ(record->cwd, QFileInfo(path("work")).canonicalFilePath());
}

TEST_F(LinuxStartProgram, ARelativePathIsTakenFromTheCurrentFolder) {
    // SetUp made work the current folder, so this name leads to bin/prog beside it.
    ASSERT_TRUE(platform_.startProgram("../bin/prog", {"x"}, Show::Normal));
    const auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, QStringList{"x"});
}

TEST_F(LinuxStartProgram, ABareNameIsLookedUpInPath) {
    // The first entry names a folder that is never created: the search has to pass over it and
    // find prog in the second.
    test::ScopedEnv env{{"PATH", path("empty") + ":" + path("bin")}};
    ASSERT_TRUE(platform_.startProgram("prog", {"y"}, Show::Normal));
    const auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, QStringList{"y"});
}

TEST_F(LinuxStartProgram, WhatCannotStartIsFalse) {
    test::WriteFile(path("bin/plain"), "#!/usr/bin/python3\n", 0644);
    test::WriteFile(path("bin/badinterp"), "#!/nonexistent/interpreter\n", 0755);
    QDir().mkpath(path("bin/folder"));
    test::ScopedEnv env{{"PATH", path("bin")}};
    // Each row fails for a different reason: no file, no execute bit, a folder, an interpreter
    // that does not exist, no name, and a bare name that is in no PATH folder. In the last, PATH
    // does hold prog, so a true answer would mean the name had been split at the space.
    const struct {
        QString path;
    } cases[] = {{path("bin/missing")},   {path("bin/plain")}, {path("bin/folder")},
                 {path("bin/badinterp")}, {QString()},         {"missing-on-path"},
                 {"prog --with-argument"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_FALSE(platform_.startProgram(c.path, {}, Show::Normal));
    }
}

// Takes away, for this thread and what it starts, the superuser's right to enter any folder:
// as root too a folder closed to its owner then cannot be entered.
class NoOverride {
public:
    // Only the effective set is reduced; the permitted set stays as it was, which is what lets the
    // destructor raise the rights again. If either call fails, dropped_ stays false and nothing
    // has changed.
    NoOverride() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, saved_) != 0)
            return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        // Both rights have numbers below 32, so they lie in the first of the two words; the second
        // is passed on as read.
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header, dropped) == 0;
    }
    ~NoOverride() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (dropped_)
            syscall(SYS_capset, &header, saved_);
    }
    // A copy would put the saved rights back a second time, at the end of its own life.
    NoOverride(const NoOverride&) = delete;
    NoOverride& operator=(const NoOverride&) = delete;

private:
    // Version 3 of the interface describes 64 capabilities as two 32-bit halves, so the kernel
    // fills two elements.
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// The current folder gone or closed since the start: programs still start, in the home folder;
// ours as well (the help viewer here).
TEST_F(LinuxStartProgram, ACurrentFolderThatCannotBeEnteredStartsInTheHomeFolder) {
    QDir().mkpath(path("home"));
    // A home folder inside root_ makes the expected answer known and keeps the real one out of the
    // test.
    test::ScopedEnv env{{"HOME", path("home")}};
    test::WriteRecorder(path("bin/sqhelp"), out());
    platform_.setProgramDir(path("bin"));
    const QString closed = path("closed");
    const struct {
        const char* name;
        QString folder;
        // spoil runs once the folder is already the current one, because a closed folder could not
        // be entered afterwards. mend undoes it; the removed folder needs none, as the loop
        // creates it anew.
        std::function<void()> spoil, mend;
    } cases[] = {
        {"removed", path("gone/work"), [&] { QDir(path("gone")).removeRecursively(); }, [] {}},
        {"closed", path("closed/work"), [&] { QFile::setPermissions(closed, {}); },
         [&] {
             QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
    };
    for (const auto& c : cases) {
        for (const bool help : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (help ? " help" : " program"));
            const QString folder = c.folder;
            QDir().mkpath(folder);
            ASSERT_TRUE(QDir::setCurrent(folder));
            // The four runs share one record file; an old one left here would satisfy the wait
            // below.
            QFile::remove(out());
            {
                // The rights are missing just for the spoiling, the start and the mending. The
                // check in between is an EXPECT because an ASSERT would leave the test before
                // mend, with the folder still closed.
                NoOverride asAnyUser;
                c.spoil();
                EXPECT_TRUE(help ? platform_.showHelp(path("bin/sqhd.hlp"), 0)
                                 : platform_.startProgram(path("bin/prog"), {"z"}, Show::Normal));
                c.mend();
            }
            const auto record = test::WaitForRecord(out());
            ASSERT_TRUE(record.has_value());
            EXPECT_EQ(record->cwd, QFileInfo(path("home")).canonicalFilePath());
            // Steps out of the spoiled folder, so that the next round begins from one that exists.
            ASSERT_TRUE(QDir::setCurrent(path("work")));
        }
    }
}

// A program that is there but does not start is not missing: the system's reason is given.
TEST_F(LinuxStartProgram, AFailedStartSaysWhy) {
    // The script itself exists and may be run, yet the system answers "No such file or directory"
    // because of its interpreter. That is why this start has a reason to give while a missing
    // program has none.
    test::WriteFile(path("bin/badinterp"), "#!/nonexistent/interpreter\n", 0755);
    EXPECT_FALSE(platform_.startProgram(path("bin/badinterp"), {}, Show::Normal));
    EXPECT_TRUE(platform_.startFailure().contains("No such file or directory"))
        << qPrintable(platform_.startFailure());
    // Missing, or started: nothing to explain.
    EXPECT_FALSE(platform_.startProgram(path("bin/missing"), {}, Show::Normal));
    // The reason belongs to the latest start: the text left by the bad interpreter must be gone by
    // now.
    EXPECT_EQ(platform_.startFailure(), QString());
    ASSERT_TRUE(platform_.startProgram(path("bin/prog"), {}, Show::Normal));
    EXPECT_EQ(platform_.startFailure(), QString());
    EXPECT_TRUE(test::WaitForRecord(out()).has_value());
}

class LinuxShowHelp : public LinuxStartProgram {
protected:
    // The base SetUp goes first, as it creates bin and its stub. showHelp then looks for its
    // viewer, sqhelp, in that folder.
    void SetUp() override {
        LinuxStartProgram::SetUp();
        platform_.setProgramDir(path("bin"));
    }
};

// A topic number is passed as -n and the number before the file, so 18 gives three arguments; 0
// stands for no topic and gives the file alone.
TEST_F(LinuxShowHelp, StartsTheViewerAtATopicOrOnTheWholeFile) {
    test::WriteRecorder(path("bin/sqhelp"), out());
    ASSERT_TRUE(platform_.showHelp(path("bin/sqhd.hlp"), 18));
    auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, (QStringList{"-n", "18", path("bin/sqhd.hlp")}));

    QFile::remove(out());
    ASSERT_TRUE(platform_.showHelp(path("bin/sqhd.hlp"), 0));
    record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, QStringList{path("bin/sqhd.hlp")});
}

TEST_F(LinuxShowHelp, AMissingViewerIsFalse) {
    EXPECT_FALSE(platform_.showHelp(path("bin/sqhd.hlp"), 18));
    // Now the viewer exists but has no execute bit, which must count the same as having none.
    test::WriteFile(path("bin/sqhelp"), "not runnable", 0644);
    EXPECT_FALSE(platform_.showHelp(path("bin/sqhd.hlp"), 18));
}

TEST(LinuxFiles, HostFileNames) {
    LinuxPlatform p;
    // The ending is not cut from every .exe: winhelp.exe stays whole, while SQ5DLL.EXE becomes
    // sq5dll, so case does not matter and the result is in small letters.
    const struct {
        const char* base;
        const char* host;
    } cases[] = {{"snapquit.exe", "snapquit"},
                 {"sq5dll.exe", "sq5dll"},
                 {"SQ5DLL.EXE", "sq5dll"},
                 {"snapquit", "snapquit"},
                 {"sqhd.hlp", "sqhd.hlp"},
                 {"winhelp.exe", "winhelp.exe"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(p.hostFileName(c.base), c.host) << c.base;
}

TEST(LinuxFiles, ExistenceAndCurrentFolder) {
    QTemporaryDir dir;
    LinuxPlatform p;
    const QString home = p.currentDir();
    test::WriteFile(dir.filePath("file"), "x");
    EXPECT_TRUE(p.fileExists(dir.filePath("file")));
    EXPECT_TRUE(p.fileExists(dir.path()));
    EXPECT_FALSE(p.fileExists(dir.filePath("missing")));
    EXPECT_FALSE(p.fileExists(QString()));
    EXPECT_TRUE(p.setCurrentDir(dir.path()));
    EXPECT_EQ(QFileInfo(p.currentDir()).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_TRUE(p.fileExists("file")) << "relative to the current folder";
    EXPECT_FALSE(p.setCurrentDir(dir.filePath("missing")));
    EXPECT_FALSE(p.setCurrentDir(dir.filePath("file")));
    EXPECT_FALSE(p.setCurrentDir(QString()));
    // The three refused changes above must leave the current folder where the successful one put
    // it.
    EXPECT_EQ(QFileInfo(p.currentDir()).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
    // Leaves dir before its destructor deletes it, and gives later tests the folder they expect.
    EXPECT_TRUE(p.setCurrentDir(home));
}

TEST(LinuxFiles, ProgramFolderIsTheExecutablesUnlessSet) {
    LinuxPlatform p;
    EXPECT_EQ(p.programDir(), QCoreApplication::applicationDirPath());
    p.setProgramDir("/elsewhere");
    EXPECT_EQ(p.programDir(), "/elsewhere");
}

} // namespace
} // namespace sq
