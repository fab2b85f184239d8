// Stores a user or another tool could leave behind: each is read, saved over with the twenty keys
// of a Save, and read again. Whatever the program does not own is where it was, byte for byte;
// what it owns reads back as saved; a file it cannot understand is kept whole; a failure leaves
// the file as it was.
#include "platform/store/inidoc.h"
#include "platform/store/inistore.h"

#include "tests/platform/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace sq {
namespace {

const QString kApp = QStringLiteral("Snapquit");
const QString kSection = QStringLiteral("Configuration");

QStringList ownedKeys() {
    QStringList keys;
    for (const char* stem : {"sqpop", "sqcom"})
        for (int i = 0; i < 5; ++i)
            keys << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
    return keys + QStringList{"sqwinstr", "sqiconstr", "sqmsdosstr", "sqprompt", "sqssstr",
                              "sql1str",  "sql2str",   "sqr1str",    "sqr2str",  "sqhelpmnustr"};
}

// A Save's twenty values, with the characters INI makes awkward among them.
SettingValues saved() {
    SettingValues v;
    int n = 0;
    for (const QString& key : ownedKeys())
        v.emplace_back(key, QStringLiteral("new %1; a=b, \"q\" \\ é\n@x").arg(n++));
    return v;
}

QByteArray readAll(const QString& path) {
    if (!QFileInfo::exists(path))
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The lines of a store that are not the program's keys, each with its line break.
QList<QByteArray> foreignLines(const QByteArray& bytes) {
    const IniDoc doc = ParseIni(bytes, kSection);
    const QStringList owned = ownedKeys();
    QList<QByteArray> out;
    for (const IniLine& l : doc.lines) {
        if (owned.contains(doc.keyOf(l)))
            continue;
        out << bytes.mid(l.start, l.next - l.start);
    }
    return out;
}

// Every line of before is the same line of after, in order; only a last line without a line
// break may have gained one, when keys were added after it.
::testing::AssertionResult keptInPlace(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> was = foreignLines(before);
    const QList<QByteArray> is = foreignLines(after);
    if (is.size() < was.size())
        return ::testing::AssertionFailure() << "lines lost";
    for (qsizetype i = 0; i < was.size(); ++i) {
        const bool gainedBreak =
            i == was.size() - 1 && !was[i].endsWith('\n') && !was[i].endsWith('\r') &&
            is[i].startsWith(was[i]) &&
            QByteArrayList{"\n", "\r", "\r\n"}.contains(is[i].mid(was[i].size()));
        if (is[i] != was[i] && !gainedBreak)
            return ::testing::AssertionFailure()
                   << "line " << i << " was \"" << was[i].toPercentEncoding().constData()
                   << "\" and is \"" << is[i].toPercentEncoding().constData() << '"';
    }
    return ::testing::AssertionSuccess();
}

enum class Outcome {
    Edited,   // the file edited in place: foreign lines kept, our keys as saved
    SetAside, // not understood: kept whole as .damaged, a new store in its place
    Refused,  // the save fails and the file stays as it was
};

struct Hostile {
    const char* name;
    QByteArray bytes; // the store's content ("" with none: no file)
    Outcome outcome;
    const char* verstr = ""; // sqverstr as it reads before and after
    std::function<void(const QString& store, const QString& dir)> arrange = {};
    std::function<void(const QString& store, const QString& dir)> check = {};
};

// A store of exactly size bytes: its keys, then comments.
QByteArray bigStore(qsizetype size) {
    const QByteArray tail = "sqpathstr=/opt/snapquit\n";
    QByteArray b = "[Configuration]\nsqverstr=5100\n";
    qsizetype left = size - b.size() - tail.size();
    while (left > 0) {
        const qsizetype line = std::min<qsizetype>(left, 1000);
        b += line < 3 ? QByteArray(line, '\n') : "; " + QByteArray(line - 3, 'x') + '\n';
        left -= line;
    }
    return b + tail;
}

const QByteArray kStore = "[Configuration]\nsqverstr=5100\nsqpathstr=/opt/snapquit\nsqpop0=Old\n";

std::vector<Hostile> hostileStores() {
    return {
        {"comment", "# my notes\n; more\n" + kStore, Outcome::Edited, "5100"},
        {"bom",
         "\xef\xbb\xbf" + kStore,
         Outcome::Edited,
         "5100",
         {},
         [](const QString& store, const QString&) {
             EXPECT_TRUE(readAll(store).startsWith("\xef\xbb\xbf[Configuration]\n"));
         }},
        {"crlf",
         "[Configuration]\r\nsqverstr=5100\r\nsqpop0=Old\r\n[Other]\r\nx=1\r\n",
         Outcome::Edited,
         "5100",
         {},
         [](const QString& store, const QString&) {
             const QByteArray b = readAll(store);
             EXPECT_EQ(b.count("\r\n"), b.count('\n')) << "every new line is CRLF too";
         }},
        {"mixed_line_breaks", "[Configuration]\rsqverstr=5100\n\n[Other]\r\nx=1\r", Outcome::Edited,
         "5100"},
        {"line_without_equals", kStore + "just some words\nsqprompt\n", Outcome::Edited, "5100"},
        {"unclosed_quote", "[Configuration]\nsqverstr=5100\nnote=\"5\" screen\" \nsqpop0=x\n",
         Outcome::Edited, "5100"},
        {"binary",
         QByteArray("\x7f"
                    "ELF") +
             QByteArray(4, '\0') + "\n[Configuration]\nsqverstr=5100\n",
         Outcome::SetAside},
        {"junk_among_keys", kStore + "\x80\xfe\xff garbage \x01\x02\nsqcom0=3\n", Outcome::Edited,
         "5100"},
        {"other_sections",
         "[General]\ntheme=dark\n" + kStore + "[Other]\nsqpop0=not ours\n",
         Outcome::Edited,
         "5100",
         {},
         [](const QString& store, const QString&) {
             EXPECT_TRUE(readAll(store).contains("[Other]\nsqpop0=not ours\n"));
         }},
        {"unknown_keys", kStore + "futurekey=42\nsq6thing=@Variant(\\0\\0\\0\\x7f)\n",
         Outcome::Edited, "5100"},
        {"duplicate_keys", kStore + "sqpop0=Second\n[Configuration]\nsqpop0=Third\n",
         Outcome::Edited, "5100"},
        {"no_section", "theme=dark\n", Outcome::Edited},
        {"size_near_a_megabyte", bigStore((1 << 20) - 65536), Outcome::Edited, "5100"},
        // A save that would take it past the limit: it could not be read back.
        {"size_a_megabyte", bigStore(1 << 20), Outcome::Refused, "5100"},
        {"size_above_a_megabyte", bigStore((1 << 20) + 1), Outcome::SetAside},
        {"size_64mb", bigStore(64 << 20), Outcome::SetAside},
        {"notes_file", "Buy milk\nCall the garage about the brakes\n", Outcome::SetAside},
        {"symlink_to_store", "", Outcome::Edited, "5100",
         [](const QString& store, const QString& dir) {
             test::WriteFile(dir + "/dotfiles/snapquit.conf", "; mine\n" + kStore, 0600);
             ASSERT_TRUE(QFile::link(dir + "/dotfiles/snapquit.conf", store));
         },
         [](const QString& store, const QString& dir) {
             EXPECT_EQ(QFileInfo(store).symLinkTarget(), dir + "/dotfiles/snapquit.conf")
                 << "the link stays a link";
             EXPECT_TRUE(readAll(dir + "/dotfiles/snapquit.conf").startsWith("; mine\n"));
             EXPECT_EQ(modeOf(dir + "/dotfiles/snapquit.conf"), 0600u);
         }},
        {"symlink_to_notes", "", Outcome::SetAside, "",
         [](const QString& store, const QString& dir) {
             test::WriteFile(dir + "/notes.txt", "Buy milk\nCall the garage\n", 0644);
             ASSERT_TRUE(QFile::link(dir + "/notes.txt", store));
         },
         [](const QString& store, const QString& dir) {
             EXPECT_EQ(readAll(dir + "/notes.txt"), "Buy milk\nCall the garage\n")
                 << "the notes are not overwritten";
             EXPECT_FALSE(QFileInfo(store).isSymLink());
             EXPECT_EQ(QFileInfo(store + ".damaged").symLinkTarget(), dir + "/notes.txt");
         }},
        {"dangling_symlink", "", Outcome::Edited, "",
         [](const QString& store, const QString& dir) {
             QDir().mkpath(dir + "/dotfiles");
             ASSERT_TRUE(QFile::link(dir + "/dotfiles/later.conf", store));
         },
         [](const QString& store, const QString& dir) {
             EXPECT_TRUE(QFileInfo(store).isSymLink());
             EXPECT_TRUE(readAll(dir + "/dotfiles/later.conf").startsWith("[Configuration]\n"));
         }},
        {"lock_is_a_folder", kStore, Outcome::Refused, "5100",
         [](const QString& store, const QString&) { ASSERT_TRUE(QDir().mkpath(store + ".lock")); }},
        {"stale_lock", kStore, Outcome::Edited, "5100",
         [](const QString& store, const QString&) {
             // The number of a process that is gone, on this machine.
             test::WriteFile(store + ".lock",
                             "999999999\nsnapquit\n" + QSysInfo::machineHostName().toUtf8() + '\n');
         }},
        {"loose_modes", kStore, Outcome::Edited, "5100",
         [](const QString& store, const QString&) {
             ::chmod(QFile::encodeName(store).constData(), 0666);
             ::chmod(QFile::encodeName(QFileInfo(store).absolutePath()).constData(), 0777);
         }},
        {"orphans_of_cut_saves", kStore, Outcome::Edited, "5100",
         [](const QString& store, const QString&) {
             test::WriteFile(store + ".qWeRtY", kStore, 0600);
             test::WriteFile(store + ".backup", kStore, 0600);
         },
         [](const QString& store, const QString&) {
             EXPECT_FALSE(QFile::exists(store + ".qWeRtY")) << "an interrupted save's file";
             EXPECT_TRUE(QFile::exists(store + ".backup")) << "a user's copy";
         }},
    };
}

class HostileStore : public ::testing::TestWithParam<Hostile> {
protected:
    QTemporaryDir dir_;
    test::ScopedEnv env_{{"XDG_CONFIG_HOME", dir_.filePath("config")}};
};

TEST_P(HostileStore, StartSaveStartAgain) {
    const Hostile& h = GetParam();
    const QString store = StorePath(kApp);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    if (!h.bytes.isEmpty())
        test::WriteFile(store, h.bytes, 0600);
    if (h.arrange)
        h.arrange(store, dir_.path());
    const QByteArray before = readAll(store);
    TakeSetAsideStore();

    // Start: the load reads the store.
    const QStringList asked = ownedKeys() + QStringList{"sqverstr", "sqpathstr"};
    const auto loaded = StoreReadAll(kApp, kSection, asked);
    ASSERT_TRUE(loaded);
    const std::map<QString, QString> first(loaded->begin(), loaded->end());
    EXPECT_EQ(first.at("sqverstr"), QString(h.verstr));

    const bool ok = StoreWriteAll(kApp, kSection, saved());
    const QByteArray after = readAll(store);
    const auto reread = StoreReadAll(kApp, kSection, asked);
    ASSERT_TRUE(reread);
    std::map<QString, QString> back(reread->begin(), reread->end());

    switch (h.outcome) {
    case Outcome::Refused:
        EXPECT_FALSE(ok);
        EXPECT_EQ(after, before) << "byte for byte";
        EXPECT_EQ(*reread, *loaded);
        break;
    case Outcome::Edited:
        ASSERT_TRUE(ok);
        EXPECT_TRUE(keptInPlace(before, after))
            << "every line the program does not own, in its place";
        for (const auto& [key, value] : saved())
            EXPECT_EQ(back[key], value) << qPrintable(key);
        EXPECT_EQ(back["sqverstr"], QString(h.verstr));
        EXPECT_EQ(back["sqpathstr"], first.at("sqpathstr"));
        EXPECT_TRUE(TakeSetAsideStore().isEmpty());
        break;
    case Outcome::SetAside: {
        ASSERT_TRUE(ok);
        EXPECT_EQ(readAll(store + ".damaged"), before) << "the original, byte for byte";
        EXPECT_EQ(TakeSetAsideStore(), store + ".damaged");
        EXPECT_TRUE(TakeSetAsideStore().isEmpty()) << "told once";
        for (const auto& [key, value] : saved())
            EXPECT_EQ(back[key], value) << qPrintable(key);
        EXPECT_TRUE(after.startsWith("[Configuration]\n"));
        break;
    }
    }
    if (ok) {
        EXPECT_EQ(modeOf(QFileInfo(store).absolutePath()), 0700u);
        EXPECT_EQ(modeOf(store), 0600u);
    }
    if (h.check)
        h.check(store, dir_.path());
    // And a second save changes only what it is given.
    if (ok) {
        ASSERT_TRUE(StoreWrite(kApp, kSection, "sqprompt", "y"));
        EXPECT_EQ(StoreRead(kApp, kSection, "sqprompt"), QString("y"));
        EXPECT_EQ(StoreRead(kApp, kSection, "sqpop0"), saved().front().second);
    }
}

// A store far larger than memory (sparse, so it costs the disk nothing) is never read: it loads
// as no settings, and the first save sets it aside whole and says so once.
TEST(HugeStore, IsNotReadAndGoesAsideWholeAtTheFirstSave) {
    QTemporaryDir dir;
    test::ScopedEnv env{{"XDG_CONFIG_HOME", dir.filePath("config")}};
    const QString store = StorePath(kApp);
    test::WriteFile(store, kStore, 0600);
    const qint64 size = qint64(40) << 30;
    if (!QFile(store).resize(size))
        GTEST_SKIP() << "this file system holds no sparse file of 40 GB";
    TakeSetAsideStore();

    const auto loaded = StoreReadAll(kApp, kSection, {"sqverstr", "sqpop0"});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, (SettingValues{{"sqverstr", ""}, {"sqpop0", ""}}));

    ASSERT_TRUE(StoreWriteAll(kApp, kSection, saved()));
    EXPECT_EQ(TakeSetAsideStore(), store + ".damaged");
    EXPECT_TRUE(TakeSetAsideStore().isEmpty()) << "told once";
    EXPECT_EQ(QFileInfo(store + ".damaged").size(), size) << "kept whole";
    EXPECT_EQ(StoreRead(kApp, kSection, "sqpop0"), saved().front().second);
}

// Every file of up to four pieces (line breaks of each kind, byte-order marks, comments, keys,
// sections), edited with a key it has and one it lacks.
TEST(StoreLineBreaks, ASaveKeepsEveryForeignLineWhateverTheMixOfBreaks) {
    const QByteArrayList pieces = {"\n",     "\r",   "\r\n",     "\xef\xbb\xbf",
                                   "# m",    "x=;1", "sqpop0=a", "[Configuration]",
                                   "[Other]"};
    // The first was found by the fuzzer.
    std::vector<QByteArray> files = {
        QByteArray::fromBase64("77u/IyBt77u/IyBteSBub3RlcwoNQ295ZWVyc3RyPTs1MTAwDQ==")};
    std::vector<QByteArray> level = {QByteArray()};
    for (int length = 0; length <= 4; ++length) {
        files.insert(files.end(), level.begin(), level.end());
        if (length == 4)
            break;
        std::vector<QByteArray> longer;
        for (const QByteArray& f : level)
            for (const QByteArray& p : pieces)
                longer.push_back(f + p);
        level = std::move(longer);
    }
    const SettingValues values = {{"sqpop0", "v"}, {"sqprompt", "y"}};
    for (const QByteArray& file : files) {
        const IniDoc doc = ParseIni(file, kSection);
        if (!doc.understood)
            continue;
        const QByteArray edited = IniEdit(doc, kSection, values);
        SCOPED_TRACE(file.toPercentEncoding().constData());
        ASSERT_TRUE(keptInPlace(file, edited));
        const IniDoc back = ParseIni(edited, kSection);
        for (const auto& [key, value] : values)
            ASSERT_EQ(IniRead(back, kSection, key), value) << qPrintable(key);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileStore, ::testing::ValuesIn(hostileStores()),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace sq
