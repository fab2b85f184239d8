// libFuzzer: any bytes as the store's file. Reading must neither crash nor hang; a write on top
// of whatever was there must succeed and read back, and leave a file that parses.
#include "platform/linux/inistore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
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
    QFile::remove(storeFile + ".damaged");
    {
        QFile f(storeFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail("cannot write the input");
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // QSettings trusts an unchanged size and modification time: give each input its own time.
    const timespec times[2] = {{++inputs, 0}, {inputs, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(storeFile).constData(), times, 0);

    for (const char* key : {"sqpop0", "sqcom0", "sqwinstr", "sqiconstr", "sql2str"})
        if (!sq::StoreRead(kApp, kSection, QString::fromLatin1(key)))
            fail("a store file that exists could not be read");

    const QString value = QStringLiteral("y=\n[x]\"%1").arg(inputs);
    if (!sq::StoreWrite(kApp, kSection, QStringLiteral("sqprompt"), value))
        fail("a write on top of the input was refused");
    if (sq::StoreRead(kApp, kSection, QStringLiteral("sqprompt")) != value)
        fail("the written value does not read back");
    QSettings check(storeFile, QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        fail("the written file does not parse");
    return 0;
}
