// One viewer for many help requests: a later sqhelp hands its topic to the open viewer, which
// comes forward at that topic, and ends.
#include "help/channel.h"
#include "help/helpstart.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(SQ_HELP_FILE);

// A private runtime folder, as each user has one, for the channel to live in.
class HelpChannelTest : public ::testing::Test {
protected:
    HelpChannelTest() : saved_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~HelpChannelTest() override { qputenv("XDG_RUNTIME_DIR", saved_); }

    // sqhelp run as Snapquit runs it, in this runtime folder; its exit status, or -1 when it
    // was still running at the deadline (it is then ended).
    int runViewer(const QStringList& args) {
        QProcess viewer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        viewer.setProcessEnvironment(env);
        viewer.start(QStringLiteral(SQHELP_EXE), args);
        // The open viewer lives in this process: its events must run while the other waits.
        const bool ended =
            QTest::qWaitFor([&] { return viewer.state() == QProcess::NotRunning; }, 30000);
        if (!ended) {
            viewer.kill();
            viewer.waitForFinished();
            return -1;
        }
        return viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    }

    QTemporaryDir runtime_;
    QByteArray saved_;
};

TEST_F(HelpChannelTest, ASecondRequestShowsItsTopicInTheOpenViewerAndEnds) {
    const QString channel = sq::help::ChannelName();
    EXPECT_TRUE(channel.startsWith(runtime_.path() + "/sqhelp-")) << channel.toStdString();
    sq::help::HelpStart first = sq::help::StartHelp({"-n", "18", kFile}, channel);
    ASSERT_NE(first.window, nullptr);
    first.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.window.get()));
    // Another window has the focus, and the viewer is minimized, when the next request comes.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    first.window->showMinimized();

    for (const char* topic : {"16", "950"}) {
        EXPECT_EQ(runViewer({"-n", topic, kFile}), 0) << topic;
        EXPECT_EQ(first.window->browser()->source().fragment(), topic);
        EXPECT_TRUE(first.window->isVisible());
        EXPECT_FALSE(first.window->isMinimized()) << topic;
        EXPECT_TRUE(QTest::qWaitForWindowActive(first.window.get())) << topic;
        QApplication::setActiveWindow(&other);
    }
}

TEST_F(HelpChannelTest, WithNoViewerOpenARequestOpensItsOwnWindowAndListens) {
    const QString channel = sq::help::ChannelName();
    // A socket file left behind by a viewer that crashed answers nobody.
    {
        QFile stale(channel);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(sq::help::HandOver(channel, kFile, 18));
    sq::help::HelpStart start = sq::help::StartHelp({"-n", "18", kFile}, channel);
    ASSERT_NE(start.window, nullptr);
    EXPECT_FALSE(start.handedOver);
    EXPECT_EQ(start.window->browser()->source().fragment(), "18");
    // It took the channel over: the next request reaches it.
    EXPECT_EQ(runViewer({"-n", "500", kFile}), 0);
    EXPECT_EQ(start.window->browser()->source().fragment(), "500");
}

TEST_F(HelpChannelTest, BadArgumentsNeverReachTheOpenViewer) {
    const QString channel = sq::help::ChannelName();
    sq::help::HelpStart first = sq::help::StartHelp({"-n", "18", kFile}, channel);
    ASSERT_NE(first.window, nullptr);
    // Bad arguments never reach the open viewer: usage and status 2, as before.
    EXPECT_EQ(runViewer({"-n", "x", kFile}), 2);
    EXPECT_EQ(first.window->browser()->source().fragment(), "18");
}

} // namespace
