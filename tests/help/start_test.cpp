// sqhelp's command line: what each form of it does, through StartHelp and the real program.
#include "help/helpstart.h"

#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(SQ_HELP_FILE);

// One row of the table below: a command line and what has to come of it.
struct StartCase {
    const char* name;
    QStringList args; // "FILE" stands for the help file, "MISSING" for a file that is not there
    int status;       // exit status when no window opens
    bool window;
    QString fragment; // where the window opened
    // A part of the message that must appear, not the whole of it.
    QString inMessage;
};

// Works on its own copy of the arguments, so the row stays as written. Only an argument that is
// exactly a placeholder is replaced.
QStringList resolve(QStringList args, const QString& missing) {
    for (QString& a : args) {
        if (a == u"FILE")
            a = kFile;
        else if (a == u"MISSING")
            a = missing;
    }
    return args;
}

class HelpStartTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(HelpStartTable, Does) {
    const StartCase& c = GetParam();
    // A new, empty folder, so the path made from it below names a file that does not exist.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString missing = tmp.filePath(QStringLiteral("sqhd.hlp"));
    const sq::help::HelpStart start = sq::help::StartHelp(resolve(c.args, missing));
    // This has to stop the test on a mismatch, since the code below uses start.window whenever the
    // row expects one.
    ASSERT_EQ(start.window != nullptr, c.window) << start.message.toStdString();
    if (c.window) {
        EXPECT_EQ(start.window->browser()->source().fragment(), c.fragment);
        EXPECT_FALSE(start.window->browser()->document()->isEmpty());
    } else {
        // The status is compared only when no window opens; the 0 in the rows with a window is not
        // checked.
        EXPECT_EQ(start.exitStatus, c.status);
    }
    // An open window reports through its status line; without one the text is in the returned
    // message.
    QString message = c.window ? start.window->statusText() : start.message;
    // The temporary path differs on each run, so it is turned back into the placeholder that the
    // rows can name.
    message.replace(missing, QStringLiteral("MISSING"));
    EXPECT_TRUE(message.contains(c.inMessage)) << message.toStdString();
}

// The last argument names each test after its row, so the second one runs as
// Args/HelpStartTable.Does/Topic. googletest needs these names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Args, HelpStartTable,
    ::testing::Values(StartCase{"File", {"FILE"}, 0, true, "", ""},
                      StartCase{"Topic", {"-n", "18", "FILE"}, 0, true, "18", ""},
                      StartCase{"UnknownTopic", {"-n", "999", "FILE"}, 0, true, "", "999"},
                      StartCase{"TopicZeroIsTheWholeFile", {"-n", "0", "FILE"}, 0, true, "", ""},
                      StartCase{"EndOfOptions", {"-n", "500", "--", "FILE"}, 0, true, "500", ""},
                      StartCase{"TopicNotANumber", {"-n", "x", "FILE"}, 2, false, "", "usage"},
                      StartCase{"TopicSigned", {"-n", "+18", "FILE"}, 2, false, "", "usage"},
                      StartCase{"NoArguments", {}, 2, false, "", "usage"},
                      StartCase{"TopicWithoutFile", {"-n", "18"}, 2, false, "", "no help file"},
                      StartCase{"OptionWithoutTopic", {"-n"}, 2, false, "", "usage"},
                      StartCase{"TwoFiles", {"FILE", "FILE"}, 2, false, "", "too many"},
                      StartCase{"UnknownOption", {"-x", "FILE"}, 2, false, "", "-x"},
                      StartCase{"Help", {"--help"}, 0, false, "", "usage"},
                      StartCase{"MissingFile", {"MISSING"}, 1, false, "", "MISSING"},
                      StartCase{
                          "MissingFileAtTopic", {"-n", "18", "MISSING"}, 1, false, "", "MISSING"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that exists but cannot be read as a file ends with 1, like the missing file in the table,
// and not with 2 as wrong arguments do.
TEST(HelpStart, AFolderIsNoHelpFile) {
    QTemporaryDir tmp;
    const sq::help::HelpStart start = sq::help::StartHelp({tmp.path()});
    EXPECT_EQ(start.window, nullptr);
    EXPECT_EQ(start.exitStatus, 1);
}

TEST(HelpStart, TitleComesFromTheFileOrDefaults) {
    QTemporaryDir tmp;
    // The file is closed, and so fully written, when f goes out of scope on return; the path
    // handed back can be opened at once.
    const auto write = [&](const QString& name, const QByteArray& html) {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
        return f.fileName();
    };
    const QString titled =
        write("a.hlp", "<html><head><title>Other Help</title></head><body><p>x</p></body></html>");
    const QString untitled =
        write("b.hlp", "<html><body><a name=\"5\"></a><h1>Five</h1></body></html>");
    EXPECT_EQ(sq::help::StartHelp({titled}).window->windowTitle(), "Other Help");
    // The missing title must not keep the topic from being found: the file has an anchor named 5.
    const sq::help::HelpStart start = sq::help::StartHelp({"-n", "5", untitled});
    EXPECT_EQ(start.window->windowTitle(), "Snapquit Help Desk");
    EXPECT_EQ(start.window->browser()->source().fragment(), "5");
}

// The program itself: bad arguments print the usage on stderr and end with 2, --help prints
// it on stdout. No window is involved, so nothing waits for a user.
TEST(HelpProgram, UsageAndExitStatus) {
    struct Run {
        QStringList args;
        int status;
        bool onStderr;
    };
    // kFile does exist, so in the second run only the topic "x" can be the cause of status 2.
    for (const Run& r :
         {Run{{}, 2, true}, Run{{"-n", "x", kFile}, 2, true}, Run{{"--help"}, 0, false}}) {
        QProcess p;
        p.start(QStringLiteral(SQHELP_EXE), r.args);
        // Also false when the program could not be started; the limit of 30 seconds keeps a
        // hanging one from blocking the run.
        ASSERT_TRUE(p.waitForFinished(30000)) << r.args.join(' ').toStdString();
        // After a crash the exit code means nothing, so the way the program ended is checked
        // first.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), r.status) << r.args.join(' ').toStdString();
        // QProcess keeps the two streams apart by default, so finding the usage in one shows that
        // it was written to that one.
        const QByteArray out = r.onStderr ? p.readAllStandardError() : p.readAllStandardOutput();
        EXPECT_TRUE(out.contains("usage: sqhelp")) << out.toStdString();
    }
}

} // namespace
