// The store file: values read back exactly, private permissions, and failures reported.
#include "platform/linux/linuxplatform.h"
#include "platform/store/inistore.h"

#include "tests/platform/helpers.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sq {
namespace {

// Saves and reads settings through the Linux platform against a real store file in a temporary
// folder. The fixture points XDG_CONFIG_HOME into that folder, the tests go through platform_, and
// the file's path and mode are then looked at directly. Failures are provoked by putting a plain
// file where the store needs a folder. Googletest builds a new fixture for each test, so no test
// sees what another saved.
class LinuxStore : public ::testing::Test {
protected:
    QString config() const { return dir_.filePath("config"); }
    // The mask drops the file type bits, so the result compares directly with values such as 0600.
    // If stat fails, the test is marked failed and the zeroed struct gives mode 0.
    mode_t modeOf(const QString& path) const {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
        return st.st_mode & 07777;
    }

    // The order of these members matters: env_ takes its path from dir_, so dir_ must be built
    // first. Destruction runs in reverse, so the folder outlives both the platform and the changed
    // environment.
    QTemporaryDir dir_;
    test::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.filePath("config")}};
    LinuxPlatform platform_;
};

TEST_F(LinuxStore, ValuesReadBackExactly) {
    const QString values[] = {
        "plain",
        "",
        "two\nlines\r\nand more",
        "key=value",
        "[Configuration]",
        "\"quoted\" and 'single'",
        "  padded  ",
        "a,b;c",
        "@Variant(0)",
        "back\\slash\\n",
        "#not a comment",
        "Grüße ☃",
        "C:\\Windows\\sq5dll.exe /S",
    };
    int n = 0;
    for (const QString& v : values) {
        SCOPED_TRACE(qPrintable(v));
        const QString key = QStringLiteral("sqkey%1").arg(n++);
        ASSERT_TRUE(platform_.saveSetting("Snapquit", "Configuration", key, v));
        EXPECT_EQ(platform_.getSetting("Snapquit", "Configuration", key), v);
    }
    // Every value survives the later writes too.
    n = 0;
    for (const QString& v : values)
        EXPECT_EQ(
            platform_.getSetting("Snapquit", "Configuration", QStringLiteral("sqkey%1").arg(n++)),
            v);
    // The result is an optional, and one without a value would not equal QString(). A missing key
    // must therefore read as empty text, not as a failed read.
    EXPECT_EQ(platform_.getSetting("Snapquit", "Configuration", "sqmissing"), QString());
    EXPECT_EQ(platform_.getSetting("Snapquit", "Other", "sqkey0"), QString())
        << "sections are apart";
}

TEST_F(LinuxStore, ManyKeysAreSavedAndReadInOneGo) {
    // Saved apart from the batch below, so that the check further down shows a batch leaves the
    // keys it does not name alone.
    ASSERT_TRUE(platform_.saveSetting("Snapquit", "Configuration", "sqverstr", "5100"));
    const SettingValues values = {{"sqpop0", "Logoff"}, {"sqcom0", "3"}, {"sqprompt", "y"}};
    ASSERT_TRUE(platform_.saveSettings("Snapquit", "Configuration", values));
    const auto back = platform_.getSettings("Snapquit", "Configuration",
                                            {"sqprompt", "sqmissing", "sqpop0", "sqcom0"});
    EXPECT_EQ(back,
              (SettingValues{
                  {"sqprompt", "y"}, {"sqmissing", ""}, {"sqpop0", "Logoff"}, {"sqcom0", "3"}}))
        << "in the order asked, a missing key empty";
    EXPECT_EQ(platform_.getSetting("Snapquit", "Configuration", "sqverstr"), QString("5100"));

    // The folder has to go first, since a plain file cannot be written over it.
    QDir(config()).removeRecursively();
    test::WriteFile(config(), "in the way");
    EXPECT_FALSE(platform_.saveSettings("Snapquit", "Configuration", values));
    EXPECT_FALSE(platform_.getSettings("Snapquit", "Configuration", {"sqprompt"}).has_value());
}

TEST_F(LinuxStore, AMissingStoreReadsEmpty) {
    EXPECT_EQ(platform_.getSetting("Snapquit", "Configuration", "sqwinstr"), QString());
}

TEST_F(LinuxStore, FolderAndFileArePrivate) {
    ASSERT_TRUE(platform_.saveSetting("Snapquit", "Configuration", "sqprompt", "1"));
    const QString file = StorePath("Snapquit");
    EXPECT_EQ(file, config() + "/Snapquit/Snapquit.conf");
    EXPECT_EQ(modeOf(config() + "/Snapquit"), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_TRUE(platform_.saveSetting("Snapquit", "Configuration", "sqprompt", "0"));
    EXPECT_EQ(modeOf(file), 0600u) << "the atomic rewrite keeps the mode";
}

TEST_F(LinuxStore, AFileWhereAFolderShouldBeIsReported) {
    // As root permissions stop nothing, so the store is made unreachable by a plain file.
    for (const QString& blocker : {config() + "/Snapquit", config()}) {
        SCOPED_TRACE(qPrintable(blocker));
        // The first pass leaves config as a folder with the blocking file in it; unless it is
        // cleared, the second pass could not put a file at config itself.
        QDir(config()).removeRecursively();
        QDir().mkpath(QFileInfo(blocker).absolutePath());
        test::WriteFile(blocker, "in the way");
        EXPECT_FALSE(platform_.getSetting("Snapquit", "Configuration", "sqprompt").has_value());
        EXPECT_FALSE(platform_.saveSetting("Snapquit", "Configuration", "sqprompt", "1"));
    }
}

} // namespace
} // namespace sq
