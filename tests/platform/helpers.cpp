/*
 * Prepares the surroundings of a platform test: environment variables, files and stub programs,
 * and a wait for what other processes do. ScopedEnv notes the old value before each change and
 * puts it back when destroyed. WriteRecorder builds a Python stub with WriteFile, and
 * WaitForRecord polls through WaitUntil for the file that stub leaves, so both must be given the
 * same out path.
 */
#include "tests/platform/helpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>

namespace sq::test {

ScopedEnv::ScopedEnv(std::initializer_list<std::pair<const char*, QString>> vars) {
    for (const auto& [name, value] : vars) {
        if (value.isNull())
            unset(name);
        else
            set(name, value);
    }
}

ScopedEnv::~ScopedEnv() {
    // Newest first, because a variable changed twice has two entries: if it went from x to y to z,
    // y is put back and then x.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void ScopedEnv::remember(const char* name) {
    std::optional<QByteArray> old;
    // An unset variable is kept as nullopt, apart from an empty one, so that it ends up unset
    // again.
    if (qEnvironmentVariableIsSet(name))
        old = qgetenv(name);
    saved_.emplace_back(name, old);
}

void ScopedEnv::set(const char* name, const QString& value) {
    remember(name);
    qputenv(name, value.toLocal8Bit());
}

void ScopedEnv::unset(const char* name) {
    remember(name);
    qunsetenv(name);
}

bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // With no events pending processEvents returns at once, so this sleep keeps the loop from
        // spinning.
        QThread::msleep(5);
    }
    return true;
}

void WriteFile(const QString& file, const QByteArray& text, int mode) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file));
    f.write(text);
    f.close();
    QFile::Permissions p;
    // Paired by index with perms: 0640 picks the entries for 0400, 0200 and 040.
    const int bits[] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
    const QFile::Permission perms[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner,
                                       QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup,
                                       QFile::ReadOther, QFile::WriteOther, QFile::ExeOther};
    for (int i = 0; i < 9; ++i)
        if (mode & bits[i])
            p |= perms[i];
    f.setPermissions(p);
}

void WriteRecorder(const QString& program, const QString& out) {
    // The stub's own text names the file it writes: a JSON string is a Python string too.
    const QByteArray quoted = QJsonDocument(QJsonArray{out}).toJson(QJsonDocument::Compact);
    // Drops the array's brackets: ["/tmp/a"] leaves "/tmp/a" with its quotes.
    const QByteArray literal = quoted.mid(1, quoted.size() - 2);
    // The stub writes a .part file and then renames it, so out appears only once complete and
    // WaitForRecord can read it as soon as it exists.
    WriteFile(program,
              "#!/usr/bin/python3\n"
              "import json, os, sys\n"
              "out = " +
                  literal +
                  "\n"
                  "with open(out + '.part', 'w') as f:\n"
                  "    json.dump({'argv': sys.argv[1:], 'cwd': os.getcwd()}, f)\n"
                  "os.rename(out + '.part', out)\n",
              0755);
}

std::optional<Record> WaitForRecord(const QString& out) {
    if (!WaitUntil([&] { return QFileInfo::exists(out); }))
        return std::nullopt;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    Record r;
    for (const auto& v : o.value(QStringLiteral("argv")).toArray())
        r.argv << v.toString();
    r.cwd = o.value(QStringLiteral("cwd")).toString();
    return r;
}

QString MimeDataDir() {
    // Static, so the folder is made on the first call and later callers get the same path.
    static QTemporaryDir dir;
    static const bool linked = QFile::link(QStringLiteral("/usr/share/mime"), dir.filePath("mime"));
    (void)linked;
    return dir.path();
}

} // namespace sq::test
