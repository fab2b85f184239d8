// libFuzzer: any bytes as the store's file, then the whole path of a start and a Save: the load,
// the edit of the program's twenty keys (values cut from the same bytes) and the atomic write.
// Oracle: nothing crashes or hangs; the save succeeds; every line the program does not own reads
// back unchanged and in its place (or, for a file it does not understand, the original is kept
// whole beside it); every key it owns reads back as saved; and QSettings, as an earlier build
// would, reads each saved value back from the line written for it.
#include "platform/store/inidoc.h"
#include "platform/store/iniescape.h"
#include "platform/store/inistore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString kApp = QStringLiteral("Snapquit");
const QString kSection = QStringLiteral("Configuration");
QString storeFile;
QString folder;
long long inputs = 0;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_store: %s\n", what);
    std::abort();
}

const QStringList& ownedKeys() {
    static const QStringList keys = [] {
        QStringList k;
        for (const char* stem : {"sqpop", "sqcom"})
            for (int i = 0; i < 5; ++i)
                k << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
        return k + QStringList{"sqwinstr", "sqiconstr", "sqmsdosstr", "sqprompt", "sqssstr",
                               "sql1str",  "sql2str",   "sqr1str",    "sqr2str",  "sqhelpmnustr"};
    }();
    return keys;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail("a file the store wrote cannot be read");
    return f.readAll();
}

QList<QByteArray> foreignLines(const QByteArray& bytes) {
    const sq::IniDoc doc = sq::ParseIni(bytes, kSection);
    QList<QByteArray> out;
    for (const sq::IniLine& l : doc.lines) {
        if (ownedKeys().contains(doc.keyOf(l)))
            continue;
        out << bytes.mid(l.start, l.next - l.start);
    }
    return out;
}

// Every line of before is the same line of after, in order; only a last line without a line
// break may have gained one, when keys were added after it.
bool keptInPlace(const QList<QByteArray>& before, const QList<QByteArray>& after) {
    if (after.size() < before.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (after[i] == before[i])
            continue;
        const bool last = i == before.size() - 1;
        const QByteArray rest = after[i].mid(before[i].size());
        if (!last || !after[i].startsWith(before[i]) || before[i].endsWith('\n') ||
            before[i].endsWith('\r') || (rest != "\n" && rest != "\r\n" && rest != "\r"))
            return false;
    }
    return true;
}

// Twenty values cut from the input, half read as UTF-8 and half as Latin-1 (NULs and all).
sq::SettingValues valuesFrom(const QByteArray& input) {
    sq::SettingValues values;
    const qsizetype n = input.size();
    for (int k = 0; k < ownedKeys().size(); ++k) {
        const qsizetype from = n == 0 ? 0 : (k * 37) % n;
        const QByteArray slice = input.mid(from, 1 + (k * 13) % 29);
        values.emplace_back(ownedKeys()[k],
                            k % 2 ? QString::fromLatin1(slice) : QString::fromUtf8(slice));
    }
    return values;
}

void checkQSettingsReads(const sq::SettingValues& values) {
    QByteArray file = "[Configuration]\n";
    for (const auto& [key, value] : values)
        file += key.toLatin1() + '=' + sq::IniEncodedValue(value) + '\n';
    const QString path = folder + QStringLiteral("/qsettings-%1.conf").arg(inputs);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            fail("cannot write the QSettings check");
    }
    {
        QSettings s(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            if (s.value(kSection + u'/' + key).toString() != value)
                fail("QSettings reads a saved value back different");
    }
    QFile::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A private folder, in memory where there is one: every input is written and synced.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    QByteArray dir = QByteArray(base) + "/snapquit-fuzz-XXXXXX";
    if (!mkdtemp(dir.data()))
        fail("no private folder");
    setenv("XDG_CONFIG_HOME", dir.constData(), 1);
    folder = QString::fromLocal8Bit(dir);
    std::atexit([] { QDir(folder).removeRecursively(); });
    storeFile = sq::StorePath(kApp);
    QDir().mkpath(folder + "/Snapquit");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ++inputs;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(storeFile + ".damaged");
    {
        QFile f(storeFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
            fail("cannot write the input");
    }
    const QStringList asked = ownedKeys() + QStringList{"sqverstr", "sqpathstr"};

    // Start: the load.
    const auto loaded = sq::StoreReadAll(kApp, kSection, asked);
    if (!loaded)
        fail("a store file that exists could not be read");
    const sq::IniDoc doc = sq::ParseIni(input, kSection);

    // Save.
    const sq::SettingValues values = valuesFrom(input);
    if (!sq::StoreWriteAll(kApp, kSection, values))
        fail("a save on top of the input was refused");
    const QByteArray written = fileBytes(storeFile);
    const QString aside = sq::TakeSetAsideStore();
    if (doc.understood) {
        if (!aside.isEmpty())
            fail("a store it understood was moved aside");
        if (!keptInPlace(foreignLines(input), foreignLines(written)))
            fail("a line the program does not own changed or moved");
    } else {
        if (aside != storeFile + ".damaged" || fileBytes(aside) != input)
            fail("a file it did not understand was not kept whole");
    }

    // Start again.
    const auto reread = sq::StoreReadAll(kApp, kSection, asked);
    if (!reread)
        fail("the saved store could not be read");
    for (size_t i = 0; i < values.size(); ++i)
        if ((*reread)[i].second != values[i].second)
            fail("a saved key reads back different");
    for (qsizetype i = qsizetype(values.size()); i < asked.size(); ++i)
        if ((*reread)[i].second != (doc.understood ? (*loaded)[i].second : QString()))
            fail("sqverstr or sqpathstr changed");
    checkQSettingsReads(values);
    return 0;
}
