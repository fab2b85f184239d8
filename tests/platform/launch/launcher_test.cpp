// Launchers made by the wizard's last page: valid desktop entries in the menu's folder and on
// the desktop, never over a file there, whose Exec starts the program with its switch.
#include "platform/launch/desktopentry.h"
#include "platform/launch/launcher.h"
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"
#include "tests/support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq {
namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

class LinuxLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && programs_.isValid());
        env_.set("HOME", home_.path());
        env_.set("XDG_DATA_HOME", home_.filePath("data"));
        env_.set("XDG_CONFIG_HOME", home_.filePath("config"));
        // A program folder as awkward as a user's may be: blanks, a quote, a per cent sign.
        folder_ = programs_.filePath("My \"Apps\" 100%");
        ASSERT_TRUE(QDir().mkpath(folder_));
        platform_.setProgramDir(folder_);
    }
    void giveDesktop() {
        ASSERT_TRUE(writeFile(home_.filePath("config/user-dirs.dirs"),
                              "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
        ASSERT_TRUE(QDir().mkpath(home_.filePath("Bureau")));
    }
    QString menu(const QString& file) const { return home_.filePath("data/applications/" + file); }

    QTemporaryDir home_;
    QTemporaryDir programs_;
    test::ScopedEnv env_;
    QString folder_;
    LinuxPlatform platform_;
};

TEST_F(LinuxLauncher, EntriesAreValidAndStartTheProgramWithItsSwitch) {
    giveDesktop();
    QString error;
    const QStringList made =
        platform_.createLauncher("Shut Down", "system-shutdown", {"/S"}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(made, (QStringList{menu("snapquit-shut-down.desktop"),
                                 home_.filePath("Bureau/snapquit-shut-down.desktop")}));
    for (const QString& file : made) {
        SCOPED_TRACE(file.toStdString());
        QProcess validate;
        validate.start("desktop-file-validate", {file});
        ASSERT_TRUE(validate.waitForFinished(30000));
        const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
        EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains("error")) << said.toStdString();

        const std::optional<DesktopEntry> entry = ReadDesktopEntry(file);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->string("Name"), "Shut Down");
        EXPECT_EQ(entry->string("Icon"), "system-shutdown");
        EXPECT_EQ(ExecArguments(*entry, {}, {}), (QStringList{folder_ + "/snapquit", "/S"}));
    }
    EXPECT_TRUE(QFileInfo(made[1]).isExecutable()) << "on the desktop it starts unasked";
}

TEST_F(LinuxLauncher, NoFileThereIsReplaced) {
    const QByteArray mine = "[Desktop Entry]\nType=Application\nName=Mine\nExec=true\n";
    ASSERT_TRUE(writeFile(menu("snapquit-lock-screen.desktop"), mine));
    // A link that leads nowhere is the user's name too.
    ASSERT_TRUE(QFile::link(home_.filePath("nowhere"), menu("snapquit-lock-screen-2.desktop")));
    QString error;
    const QStringList made =
        platform_.createLauncher("Lock Screen", "system-lock-screen", {"/LK"}, &error);
    ASSERT_EQ(made, QStringList{menu("snapquit-lock-screen-3.desktop")}) << error.toStdString();
    EXPECT_EQ(readAll(menu("snapquit-lock-screen.desktop")), mine);
    EXPECT_FALSE(QFileInfo::exists(home_.filePath("nowhere")));
    EXPECT_TRUE(readAll(made[0]).contains("Exec="));
    EXPECT_FALSE(QFileInfo::exists(home_.filePath("Desktop"))) << "no desktop folder, no copy";
}

TEST_F(LinuxLauncher, AFolderThatCannotBeMadeIsSaid) {
    ASSERT_TRUE(writeFile(home_.filePath("data"), "a file where the folder should be"));
    QString error;
    EXPECT_TRUE(platform_.createLauncher("Reboot", "system-reboot", {"/R"}, &error).isEmpty());
    EXPECT_TRUE(error.contains("could not be made")) << error.toStdString();
}

// The launcher's Exec run as the desktop would: the program (a copy, beside a stub companion
// that records its switch) shuts down through the companion.
TEST_F(LinuxLauncher, RunningItsExecStartsTheCompanionWithTheSwitch) {
    ASSERT_TRUE(QFile::copy(SNAPQUIT_PROGRAM, folder_ + "/snapquit"));
    WriteRecordingStub(folder_, "sq5dll");
    // Settings of a run before, asking nothing.
    ASSERT_TRUE(writeFile(home_.filePath("config/Snapquit/Snapquit.conf"),
                          "[Configuration]\nsqverstr=5100\nsqiconstr=1\nsqprompt=0\n"));
    QString error;
    const QStringList made = platform_.createLauncher("Reboot", "system-reboot", {"/R"}, &error);
    ASSERT_FALSE(made.isEmpty()) << error.toStdString();
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(made[0]);
    ASSERT_TRUE(entry);
    const std::optional<QStringList> argv = ExecArguments(*entry, {}, {});
    ASSERT_TRUE(argv && !argv->isEmpty());

    QTemporaryDir runtime;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    // No bus of the desktop's: nothing but the stub may be asked anything.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.filePath("none"));
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + runtime.filePath("none"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(argv->first(), argv->mid(1));
    ASSERT_TRUE(run.waitForStarted(30000));
    const bool finished = run.waitForFinished(60000);
    if (!finished)
        run.kill();
    EXPECT_TRUE(finished) << "the program ends once the companion is started";
    // The companion is started detached: its record may come a moment after the program ends.
    const QString record = folder_ + "/sq5dll.args";
    EXPECT_TRUE(test::WaitUntil([&] { return readAll(record).endsWith('\n'); }));
    EXPECT_EQ(readAll(record), "/R\n");
}

} // namespace
} // namespace sq
