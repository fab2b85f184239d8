// Starting programs and the help viewer: argv exactly as given, no shell, the current folder,
// and a false answer for what cannot start.
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq {
namespace {

class LinuxStartProgram : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = QDir::currentPath();
        QDir().mkpath(path("work"));
        QDir::setCurrent(path("work"));
        test::WriteRecorder(path("bin/prog"), out());
    }
    void TearDown() override { QDir::setCurrent(home_); }

    QString path(const QString& rel) const { return root_.filePath(rel); }
    QString out() const { return root_.filePath("prog.json"); }

    QTemporaryDir root_;
    QString home_;
    LinuxPlatform platform_;
};

TEST_F(LinuxStartProgram, ArgumentsReachTheProgramUntouched) {
    const QStringList args{"/S", "two words", "$HOME", "a;b|c", "\"quoted\"", "", "*"};
    ASSERT_TRUE(platform_.startProgram(path("bin/prog"), args, Show::Normal));
    const auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, args);
    EXPECT_EQ(record->cwd, QFileInfo(path("work")).canonicalFilePath());
}

TEST_F(LinuxStartProgram, ARelativePathIsTakenFromTheCurrentFolder) {
    ASSERT_TRUE(platform_.startProgram("../bin/prog", {"x"}, Show::Normal));
    const auto record = test::WaitForRecord(out());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->argv, QStringList{"x"});
}

TEST_F(LinuxStartProgram, ABareNameIsLookedUpInPath) {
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

class LinuxShowHelp : public LinuxStartProgram {
protected:
    void SetUp() override {
        LinuxStartProgram::SetUp();
        platform_.setProgramDir(path("bin"));
    }
};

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
    test::WriteFile(path("bin/sqhelp"), "not runnable", 0644);
    EXPECT_FALSE(platform_.showHelp(path("bin/sqhd.hlp"), 18));
}

TEST(LinuxFiles, HostFileNames) {
    LinuxPlatform p;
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
    EXPECT_EQ(QFileInfo(p.currentDir()).canonicalFilePath(),
              QFileInfo(dir.path()).canonicalFilePath());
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
