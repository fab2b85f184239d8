// The Exec key of desktop entries: quoting, escapes and field codes.
#include "platform/linux/desktopentry.h"

#include "tests/platform/helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq {
namespace {

// An unset args means the line must be refused, as for a quote left open. That differs from an
// empty list, which is the valid result of splitting an empty line.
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

// An unset argv means that no command line may come out; paths also decides which URLs the loop
// passes.
struct FieldCase {
    const char* exec;
    QStringList paths;
    std::optional<QStringList> argv;
};

// A code need not give one argument: %i becomes the two arguments --icon and ed, while %d, or %F
// without a file, leaves no argument at all, not an empty one.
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
        // A file name holding a field code is not expanded again.
        {"ed %f", {"/docs/50%f.txt"}, QStringList{"ed", "/docs/50%f.txt"}},
        {"\"ed", one, std::nullopt},
        {"", one, std::nullopt},
        {"%f", {}, std::nullopt}, // nothing left to start
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.exec);
        entry.keys.insert(QStringLiteral("Exec"), QString::fromUtf8(c.exec));
        // Only rows whose paths equal one get a URL; the others pass an empty list, which is
        // enough while none of them combines a path with %u or %U. A new row that does needs its
        // URL supplied here.
        const QStringList urls = c.paths == one ? url : QStringList();
        EXPECT_EQ(ExecArguments(entry, c.paths, urls), c.argv);
    }
    // Has to follow the loop, since the %i row of the table expects the icon.
    entry.keys.remove(QStringLiteral("Icon"));
    entry.keys.insert(QStringLiteral("Exec"), QStringLiteral("ed %i"));
    EXPECT_EQ(ExecArguments(entry, {}, {}), QStringList{"ed"})
        << "%i without an icon leaves nothing";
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
    // Replaces the whole file, so no Desktop Entry group is left; reading it has to fail just as a
    // missing file does.
    test::WriteFile(file, "[Other]\nExec=x\n");
    EXPECT_FALSE(ReadDesktopEntry(file).has_value());
    EXPECT_FALSE(ReadDesktopEntry(dir.filePath("missing.desktop")).has_value());
}

} // namespace
} // namespace sq
