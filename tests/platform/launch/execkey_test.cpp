// The Exec key of desktop entries: quoting, escapes and field codes.
#include "platform/launch/desktopentry.h"

#include "tests/platform/helpers.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq {
namespace {

struct SplitCase {
    const char* raw; // as written in the file, before the string escapes
    std::optional<QStringList> args;
};

TEST(LinuxExecKey, QuotingRules) {
    const SplitCase cases[] = {
        {"prog arg", QStringList{"prog", "arg"}},
        {"  prog \t  a  ", QStringList{"prog", "a"}},
        {R"("/my dir/prog" x)", QStringList{"/my dir/prog", "x"}},
        {R"(prog "a \"quoted\" word")", QStringList{"prog", R"(a "quoted" word)"}},
        // Inside quotes a backslash escapes " ` $ and itself; written twice in the file for the
        // string escape, four times for a literal backslash.
        {R"(prog "\\$HOME" "\\`cmd\\`" "back\\\\slash")",
         QStringList{"prog", "$HOME", "`cmd`", R"(back\slash)"}},
        {R"(prog "keep\\x")", QStringList{"prog", R"(keep\x)"}},
        {R"(prog a"b c"d)", QStringList{"prog", "ab cd"}},
        {R"(prog "")", QStringList{"prog", ""}},
        {"prog 'single $x quoted'", QStringList{"prog", "single $x quoted"}},
        {R"(prog back\\ slash)", QStringList{"prog", "back slash"}},
        {R"(prog\sarg)", QStringList{"prog", "arg"}}, // \s is a blank, so it separates
        {R"(prog "one\stwo")", QStringList{"prog", "one two"}},
        // Shell characters mean nothing: no shell ever sees the line.
        {"prog;rm -rf $HOME | cat > x &",
         QStringList{"prog;rm", "-rf", "$HOME", "|", "cat", ">", "x", "&"}},
        {"", QStringList{}},
        {R"(prog "open)", std::nullopt},
        {"prog 'open", std::nullopt},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(SplitExec(UnescapeDesktopString(QString::fromUtf8(c.raw))), c.args);
    }
}

struct FieldCase {
    const char* exec;
    QStringList paths;
    std::optional<QStringList> argv;
};

TEST(LinuxExecKey, FieldCodes) {
    DesktopEntry entry;
    entry.file = QStringLiteral("/apps/ed.desktop");
    entry.keys = {{"Type", "Application"}, {"Name", "Editor"}, {"Icon", "ed"}};
    const QStringList one{"/docs/a b.txt"};
    const QStringList url{"file:///docs/a%20b.txt"};
    const FieldCase cases[] = {
        {"ed %f", one, QStringList{"ed", "/docs/a b.txt"}},
        {"ed %F", one, QStringList{"ed", "/docs/a b.txt"}},
        {"ed %u", one, QStringList{"ed", "file:///docs/a%20b.txt"}},
        {"ed %U --end", one, QStringList{"ed", "file:///docs/a%20b.txt", "--end"}},
        {"ed", one, QStringList{"ed", "/docs/a b.txt"}}, // no file code: the file goes last
        {"ed %f", {}, QStringList{"ed"}},
        {"ed %U %F", {}, QStringList{"ed"}},
        {"ed %i %c %k", {}, QStringList{"ed", "--icon", "ed", "Editor", "/apps/ed.desktop"}},
        {"ed --name=%c --file=%f", one, QStringList{"ed", "--name=Editor", "--file=/docs/a b.txt"}},
        {"ed 100%% %d %D %n %N %v %m", {}, QStringList{"ed", "100%"}},
        // An unknown code is dropped whole, alone or inside an argument.
        {"ed %x --a%qb %Z", {}, QStringList{"ed", "--ab"}},
        // A file name holding a field code is not expanded again.
        {"ed %f", {"/docs/50%f.txt"}, QStringList{"ed", "/docs/50%f.txt"}},
        {"\"ed", one, std::nullopt},
        {"", one, std::nullopt},
        {"%f", {}, std::nullopt}, // nothing left to start
        // A document is never run as the program, whatever else the line holds.
        {"%f --view", one, std::nullopt},
        {"\"%u\"", one, std::nullopt},
        {"x%f", one, std::nullopt},
        // A quoted code standing alone is still the whole argument.
        {"ed \"%f\"", one, QStringList{"ed", "/docs/a b.txt"}},
        // Inside a longer quoted argument each value is quoted for the shell.
        {"sh -c \"ed %f\"", one, QStringList{"sh", "-c", "ed '/docs/a b.txt'"}},
        {"sh -c 'ed --name=%c %F'",
         {"/a", "/it's"},
         QStringList{"sh", "-c", "ed --name='Editor' '/a' '/it'\\''s'"}},
        {"sh -c \"ed %u\"", one, QStringList{"sh", "-c", "ed 'file:///docs/a%20b.txt'"}},
        // A relative name starting with "-" must not read as an option.
        {"ed %f", {"-rf"}, QStringList{"ed", "./-rf"}},
        {"ed", {"--help", "x"}, QStringList{"ed", "./--help", "x"}},
        {"ed %F", {"-", "/abs/-x"}, QStringList{"ed", "./-", "/abs/-x"}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.exec);
        entry.keys.insert(QStringLiteral("Exec"), QString::fromUtf8(c.exec));
        const QStringList urls = c.paths == one ? url : QStringList();
        EXPECT_EQ(ExecArguments(entry, c.paths, urls), c.argv);
    }
    entry.keys.remove(QStringLiteral("Icon"));
    entry.keys.insert(QStringLiteral("Exec"), QStringLiteral("ed %i"));
    EXPECT_EQ(ExecArguments(entry, {}, {}), QStringList{"ed"})
        << "%i without an icon leaves nothing";
}

// Names that a shell would read as code, options or several words.
const char* const kHostileNames[] = {
    "notes;touch INJECTED;.txt",
    "$(touch INJECTED).txt",
    "`touch INJECTED`.txt",
    "it's \"quoted\".txt",
    "it''s'.txt",
    "line\ntouch INJECTED\n.txt",
    "-rf.txt",
    "--output=INJECTED",
    "a  b\tc .txt",
    "back\\slash $HOME &|<>.txt",
    "%f %u.txt",
};

// The argv the entry expands to, run for real: what the shell printed for the file argument.
QString shellSees(const QString& exec, const QString& name, const QString& dir) {
    DesktopEntry entry;
    entry.keys = {{"Type", "Application"}, {"Exec", exec}};
    const auto argv = ExecArguments(entry, {name}, {});
    if (!argv)
        return QStringLiteral("<refused>");
    QProcess sh;
    sh.setWorkingDirectory(dir);
    sh.start(argv->first(), argv->mid(1));
    if (!sh.waitForFinished(20000))
        return QStringLiteral("<did not finish>");
    return QString::fromUtf8(sh.readAllStandardOutput());
}

TEST(LinuxExecKey, FileNamesInsideQuotedArgumentsStayOneShellWord) {
    QTemporaryDir dir;
    for (const char* name : kHostileNames) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        // Exactly one word reaches printf, holding the whole name; nothing else runs.
        EXPECT_EQ(shellSees(QStringLiteral("sh -c \"printf '[%%s]' %f\""), file, dir.path()),
                  '[' + (file.startsWith(u'-') ? QStringLiteral("./") + file : file) + ']');
        EXPECT_EQ(shellSees(QStringLiteral("sh -c 'printf \"[%%s]\" %F'"), file, dir.path()),
                  '[' + (file.startsWith(u'-') ? QStringLiteral("./") + file : file) + ']');
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("INJECTED")));
    }
}

TEST(LinuxExecKey, ShellQuote) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "''"},
        {"plain", "'plain'"},
        {"it's", "'it'\\''s'"},
        {"''", "''\\'''\\'''"},
        {"$(x) `y` \\ \"z\"\n", "'$(x) `y` \\ \"z\"\n'"},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(ShellQuote(QString::fromUtf8(text)), QString::fromUtf8(quoted)) << text;
}

TEST(LinuxExecKey, ReadsOnlyTheDesktopEntryGroup) {
    QTemporaryDir dir;
    const QString file = dir.filePath("app.desktop");
    test::WriteFile(file, "# comment\n[Desktop Entry]\nName = Editor\nName[de]=Bearbeiter\n"
                          "Exec=ed %f\nExec=second\nMimeType=text/plain;text/x-c;;\n"
                          "Comment=one\\ntwo\\\\\nHidden=true\n"
                          "[Desktop Action new]\nExec=other\nName=New\n");
    const auto entry = ReadDesktopEntry(file);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->string("Name"), "Editor");
    EXPECT_EQ(entry->string("Exec"), "ed %f");
    EXPECT_EQ(entry->list("MimeType"), (QStringList{"text/plain", "text/x-c"}));
    EXPECT_EQ(entry->string("Comment"), "one\ntwo\\");
    EXPECT_TRUE(entry->boolean("Hidden"));
    EXPECT_FALSE(entry->boolean("Terminal"));
    test::WriteFile(file, "[Other]\nExec=x\n");
    EXPECT_FALSE(ReadDesktopEntry(file).has_value());
    EXPECT_FALSE(ReadDesktopEntry(dir.filePath("missing.desktop")).has_value());
}

} // namespace
} // namespace sq
