// The store's INI reading and writing against QSettings itself: what QSettings wrote reads back
// the same here, and what is written here QSettings (an earlier build) reads back the same.
#include "platform/store/inidoc.h"
#include "platform/store/iniescape.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace sq {
namespace {

const QString kSection = QStringLiteral("Configuration");

class IniAgainstQSettings : public ::testing::Test {
protected:
    // A path never used before: QSettings keeps what it parsed per path.
    QString freshPath() { return dir_.filePath(QStringLiteral("s%1.conf").arg(n_++)); }

    QByteArray writtenByQSettings(const QVariant& v) {
        const QString path = freshPath();
        {
            QSettings s(path, QSettings::IniFormat);
            s.setValue(kSection + "/k", v);
            s.sync();
        }
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QString readByQSettings(const QByteArray& file) {
        const QString path = freshPath();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        return QSettings(path, QSettings::IniFormat).value(kSection + "/k").toString();
    }

    QTemporaryDir dir_;
    int n_ = 0;
};

QString everyControlAndMore() {
    QString s;
    for (char16_t c = 0; c < 0x80; ++c)
        s += QChar(c);
    return s + QStringLiteral("é☃𝄞\u00a0\u2028");
}

// Written by QSettings as it is, then dropped by it as a byte-order mark where it comes first.
TEST_F(IniAgainstQSettings, AByteOrderMarkCharacterReadsBackEverywhere) {
    for (const QString& v : {QString(QChar(0xFEFF)) + "x", "\n" + QString(QChar(0xFEFF)) + "a",
                             "a" + QString(QChar(0xFEFF)), QString(QChar(0xFEFF)) + "0f"}) {
        SCOPED_TRACE(qPrintable(v.toUtf8().toPercentEncoding()));
        EXPECT_EQ(IniValue(IniEncodedValue(v)), v);
        EXPECT_EQ(readByQSettings("[Configuration]\nk=" + IniEncodedValue(v) + "\n"), v);
    }
    // And a mark QSettings wrote reads as QSettings reads it.
    for (const char* raw :
         {"\xef\xbb\xbfx", "a\\n\xef\xbb\xbfx", "\\n\xef\xbb\xbfx", "\"\xef\xbb\xbfx\""}) {
        const QByteArray file = "[Configuration]\nk=" + QByteArray(raw) + "\n";
        EXPECT_EQ(IniRead(ParseIni(file, kSection), kSection, "k"), readByQSettings(file));
    }
}

TEST_F(IniAgainstQSettings, TextsAreWrittenAsQSettingsWritesThem) {
    const QString values[] = {"",
                              "plain",
                              " padded ",
                              "a;b",
                              "a,b",
                              "a=b",
                              "\"quoted\"",
                              "back\\slash",
                              "@at",
                              "@@twice",
                              "@Variant(0)",
                              QString("nul") + QChar(0) + "0abc",
                              "\x01"
                              "2\x1f"
                              "f",
                              "tab\there\nnew\rline",
                              "Grüße ☃ 𝄞",
                              everyControlAndMore()};
    for (const QString& v : values) {
        SCOPED_TRACE(qPrintable(v.toUtf8().toPercentEncoding()));
        const QByteArray file = writtenByQSettings(v);
        const qsizetype at = file.indexOf("\nk=") + 3;
        const QByteArray raw = file.mid(at, file.indexOf('\n', at) - at);
        EXPECT_EQ(IniEncodedValue(v), raw);
        EXPECT_EQ(IniValue(raw), v);
        const QByteArray ours = "[Configuration]\nk=" + IniEncodedValue(v) + "\n";
        EXPECT_EQ(readByQSettings(ours), v) << "an earlier build reads it back";
    }
}

TEST_F(IniAgainstQSettings, WhatQSettingsWroteOfAnyTypeReadsAsItsText) {
    const QVariant values[] = {QVariant(),
                               QVariant(42),
                               QVariant(-1.5),
                               QVariant(true),
                               QVariant(QByteArray("bytes\x01\xff")),
                               QVariant(QStringList{"a", "b"}),
                               QVariant(QStringList{"one"}),
                               QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC)),
                               QVariant(QPoint(1, 2)),
                               QVariant(QRect(1, 2, 3, 4)),
                               QVariant(QVariantMap{{"x", 1}})};
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.typeName() ? v.typeName() : "invalid");
        const QByteArray file = writtenByQSettings(v);
        const IniDoc doc = ParseIni(file, kSection);
        EXPECT_EQ(IniRead(doc, kSection, "k"), readByQSettings(file));
    }
}

TEST_F(IniAgainstQSettings, HandWrittenLinesReadAsQSettingsReadsThem) {
    const char* lines[] = {"k=a, b, c",
                           "k=x,",
                           "k=\"q\" ; comment",
                           "k = spaced \t",
                           "k=\\x41\\x42g",
                           "k=\\101\\1012",
                           "k=\\q\\?\\'",
                           "k=@@x",
                           "k=@Rect(1 2)",
                           "k=@ByteArray(abc)",
                           "k=@String(a\\0b)",
                           "k=@Invalid()",
                           "k=a\\ ",
                           "k=\"a\" \"b\"",
                           "k=\"a\";b",
                           "k=x;y=z",
                           "k==",
                           "k=\"\"",
                           "k=\\x",
                           "K=upper",
                           "%6B=escaped key",
                           "k=é☃"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const QByteArray file = "[Configuration]\n" + QByteArray(line) + "\n";
        EXPECT_EQ(IniRead(ParseIni(file, kSection), kSection, "k"), readByQSettings(file));
    }
    // Sections as QSettings names them.
    const char* files[] = {"[configuration]\nk=lower section\n",
                           "[ Configuration ]\nk=blanks\n",
                           "[Configuration]junk\nk=after bracket\n",
                           "[Configuration\nk=no bracket\n",
                           "[General]\nConfiguration\\k=through general\n",
                           "\xef\xbb\xbf[Configuration]\nk=after a byte-order mark\n",
                           "[Configuration]\r\nk=crlf\r\n",
                           "[Configuration]\rk=cr only\r",
                           "[Configuration]\nk=first\nk=last wins\n",
                           "[Configuration]\nk=1\n[Other]\nk=2\n[Configuration]\nk=3\n"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(IniRead(ParseIni(file, kSection), kSection, "k"), readByQSettings(file));
    }
}

// What the README promises of earlier builds: after a save, QSettings reads every key of the
// file as this build does, unless a line above it runs on into the next for QSettings (a '\\'
// at its end, or a '"' left open, outside a ';' comment; '#' is no comment to QSettings).
TEST_F(IniAgainstQSettings, EarlierBuildsReadASavedFileTheSameUnlessALineRunsOn) {
    struct Case {
        const char* foreign; // lines between the section's head and its keys
        bool same;
    };
    const Case cases[] = {
        {"# my notes\n", true},
        {"# a \"quoted\" note\n", true},
        {"#key=x\n", true},
        {"; it's \"open\n", true},
        {"; ends in \\\n", true},
        {"note=x ; it's \"open \\\n", true},
        {"words without equals\n", true},
        {"# it's \"open\n", false},
        {"# ends in \\\n", false},
        {"note=\"open\n", false},
        {"note=ends in \\\n", false},
        {"note=\"a\" \"b\n", false},
    };
    const SettingValues values = {{"sqpop0", "Log off"}, {"sqpop1", "a;b \"c\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foreign);
        const QByteArray before = "[Configuration]\n" + QByteArray(c.foreign) + "sqpop0=old\n";
        const QByteArray saved = IniEdit(ParseIni(before, kSection), kSection, values);
        const QString path = freshPath();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved);
        f.close();
        const QSettings earlier(path, QSettings::IniFormat);
        const IniDoc ours = ParseIni(saved, kSection);
        bool same = true;
        for (const auto& [key, value] : values) {
            EXPECT_EQ(IniRead(ours, kSection, key), value);
            same = same && earlier.value(kSection + '/' + key).toString() == value;
        }
        EXPECT_EQ(same, c.same);
    }
}

// The largest the process has been, in kB: a reservation counts even while its pages are
// untouched.
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').front().toLong();
    return -1;
}

// A serialized variant that claims more items than it holds: Qt reserves room for every one
// before it reads the first (gigabytes here; tens of them for the first, which the fuzzer
// found). Read in a child, whose peak size then shows any such reservation.
TEST(IniVariants, ClaimedCountsAllocateNothingBeyondTheValue) {
    const char* values[] = {
        // a QStringList (Qt 4 type 11) of 0x79746541 items
        "@Variant(\\0\\0\\0\\xByteArray(abc)",
        // of 0x2000000
        "@Variant(\\0\\0\\0\\v\\x2\\0\\0\\0)",
        // a QVariantList (9)
        "@Variant(\\0\\0\\0\\t\\x2\\0\\0\\0)",
        // a QVariantMap (8) of one, whose value is such a list
        "@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\0\\0\\0\\0\\v\\x2\\0\\0\\0)",
        // a QVariant (Qt 4 type 138) holding one
        "@Variant(\\0\\0\\0\\x8a\\0\\0\\0\\v\\x2\\0\\0\\0)",
        // by its name
        "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\fQStringList\\0\\x2\\0\\0\\0)",
        "@DateTime(\\0\\0\\0\\v\\0\\x2\\0\\0\\0)",
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long before = peakKilobytes();
        for (const char* v : values)
            if (!IniValue(v).isEmpty())
                ::_exit(1);
        ::_exit(peakKilobytes() - before < 64 * 1024 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_NE(WEXITSTATUS(status), 1) << "such a variant has no text";
    EXPECT_NE(WEXITSTATUS(status), 2) << "memory reserved by a count read from the value";
    // A list that holds what it claims still reads as QSettings reads it: its one item.
    EXPECT_EQ(IniValue("@Variant(\\0\\0\\0\\v\\0\\0\\0\\x1\\0\\0\\0\\x6\\0o\\0n\\0\\x65)"),
              QString("one"));
}

} // namespace
} // namespace sq
