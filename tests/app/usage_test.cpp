// The usage text against the dispatcher, and which command lines ask for information.
#include "app/usage.h"
#include "cli/usage.h"
#include "commands/commands.h"

#include <gtest/gtest.h>

namespace {

// Every switch the usage names is one the dispatcher carries out, in either case ("/?" is
// start-up's own), and every one it carries out (of one or two letters) is named.
TEST(UsageTest, ListsExactlyTheDispatchersSwitches) {
    const QStringList documented = sq::DocumentedSwitches();
    for (const QString& name : documented) {
        if (name == u"/?")
            continue;
        EXPECT_TRUE(sq::IsCommandSwitch(name)) << name.toStdString();
        EXPECT_TRUE(sq::IsCommandSwitch(name.toLower())) << name.toStdString();
        EXPECT_TRUE(sq::UsageText().contains(QStringLiteral("\n  ") + name + u' '))
            << name.toStdString();
    }
    QStringList words;
    for (char a = 'A'; a <= 'z'; ++a) {
        words << QStringLiteral("/") + QChar(a);
        for (char b = 'A'; b <= 'z'; ++b)
            words << QStringLiteral("/") + QChar(a) + QChar(b);
    }
    for (const QString& word : words) {
        if (sq::IsCommandSwitch(word)) {
            EXPECT_TRUE(documented.contains(word.toUpper())) << word.toStdString();
        }
    }
}

TEST(UsageTest, OnlyALoneHelpOrVersionIsAnswered) {
    struct Case {
        QStringList args;
        const char* starts; // nullptr: the line is the program's, as always
    };
    for (const Case& c : {
             Case{{"--help"},
                  "Usage: snapquit [/S | /R | /L | /D | /W | /SS | /SP | /HI | /LK | /C | /?]\n"},
             Case{{"-h"}, "Usage: snapquit ["},
             Case{{"--version"}, "snapquit "},
             Case{{}, nullptr},
             Case{{"/S"}, nullptr},
             Case{{"/?"}, nullptr},
             Case{{"--help", "/S"}, nullptr},
             Case{{"/C", "--version"}, nullptr},
             Case{{"-help"}, nullptr},
             Case{{"--HELP"}, nullptr},
             Case{{"-H"}, nullptr},
             Case{{"/h"}, nullptr},
             Case{{" --help"}, nullptr},
         }) {
        const auto text =
            sq::cli::InformationFor(c.args, QStringLiteral("snapquit"), sq::UsageText());
        const std::string args = c.args.join(u' ').toStdString();
        if (!c.starts) {
            EXPECT_FALSE(text.has_value()) << args;
            continue;
        }
        ASSERT_TRUE(text.has_value()) << args;
        EXPECT_TRUE(text->startsWith(QString::fromUtf8(c.starts)))
            << args << ": " << text->toStdString();
        EXPECT_TRUE(text->endsWith(u'\n')) << args;
    }
}

// The descriptions stand in one column, a continued one under its first line.
TEST(UsageTest, OptionLinesLineUpTheDescriptions) {
    const sq::cli::Option options[] = {{"/S", "one"}, {"-n TOPIC", "two\nthree"}};
    EXPECT_EQ(sq::cli::OptionLines(options).toStdString(),
              "  /S          one\n"
              "  -n TOPIC    two\n"
              "              three\n"
              "  -h, --help  print this text and end\n"
              "  --version   print the version and end\n");
}

} // namespace
