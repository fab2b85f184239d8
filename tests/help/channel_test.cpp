// One viewer for many help requests: a later sqhelp hands its topic to the open viewer, which
// comes forward at that topic, and ends.
#include "help/channel.h"
#include "help/helpstart.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// A peer on the socket is no viewer of ours: whatever it sends, only one bounded request is
// read, and a peer that announces or sends more is dropped without a word reaching the viewer.
TEST_F(HelpChannelTest, APeerThatSendsMoreThanOneRequestIsDropped) {
    const QString channel = sq::help::ChannelName();
    QStringList shown;
    sq::help::HelpChannel listener([&](const QString& file, int) { shown << file; });
    ASSERT_TRUE(listener.listen(channel));
    const auto request = [](const QString& file, qint32 topic) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << file << topic;
        return bytes;
    };
    const QByteArray valid = request(kFile, 18);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a huge name announced, then streamed",
         QByteArray("\x7f\xff\xff\xfe", 4) + QByteArray(1 << 20, 'x')},
        {"a name longer than any path", request(QString(5000, u'a'), 1)},
        {"a request and more", valid + QByteArray(64, 'x')},
        {"an odd length", QByteArray("\0\0\0\x03"
                                     "abc",
                                     7) +
                              QByteArray(4, '\0')},
        {"a null name", request(QString(), 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket peer;
        peer.connectToServer(channel);
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.bytes);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 20000));
        EXPECT_EQ(peer.readAll(), QByteArray());
    }
    EXPECT_EQ(shown, QStringList());
    // The channel still serves a request, sent a byte at a time.
    QLocalSocket viewer;
    viewer.connectToServer(channel);
    ASSERT_TRUE(viewer.waitForConnected(5000));
    for (const char byte : valid) {
        viewer.putChar(byte);
        viewer.flush();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.bytesAvailable() > 0; }, 20000));
    EXPECT_EQ(viewer.readAll(), "k");
    EXPECT_EQ(shown, QStringList{kFile});
}

// A runtime folder others may enter is no place for the channel: it goes to the program's own
// private folder, and a socket there that is not this user's is never handed a request.
TEST_F(HelpChannelTest, TheChannelLivesOnlyInAPrivateFolder) {
    ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFileDevice::Permissions(0x7755)));
    const QString channel = sq::help::ChannelName();
    const QString own = QDir::tempPath() + "/snapquit-" + QString::number(getuid());
    EXPECT_EQ(QFileInfo(channel).path(), own);
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());

    // A plain file in the socket's place answers nobody: the request is shown here instead.
    const QString notSocket = runtime_.filePath("sqhelp-fake");
    {
        QFile f(notSocket);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(sq::help::HandOver(notSocket, kFile, 18));
}

} // namespace
