#include "platform/launch/processes.h"
#include "platform/session/busprobe.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace sq {

namespace {

ProgramState stateOf(const QString& path) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0)
        return ProgramState::Missing;
    if (!S_ISREG(st.st_mode) || ::access(native.constData(), X_OK) != 0)
        return ProgramState::NotExecutable;
    return ProgramState::Runnable;
}

ProgramFile searchPath(const QString& name) {
    ProgramFile best;
    const QString path =
        qEnvironmentVariable("PATH", QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    for (const QString& dir : path.split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = QDir(dir).absoluteFilePath(name);
        const ProgramState state = stateOf(candidate);
        if (state == ProgramState::Runnable)
            return {state, QDir::cleanPath(candidate)};
        // Like execvp: a file that is there but cannot be run answers "not allowed", not
        // "not found", unless a runnable one comes later in PATH.
        if (state == ProgramState::NotExecutable && best.state == ProgramState::Missing)
            best = {state, QDir::cleanPath(candidate)};
    }
    return best;
}

// Looking up "." inside needs the same right to search it as chdir, with this process's own
// rights (access() would ask with the real user's).
bool enterable(const QString& folder) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(folder + QStringLiteral("/."));
    return !folder.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The current folder may have been removed, unmounted or closed to us since the start; the
// child would then fail in chdir before it ran.
QString implicitFolder(const QString& program) {
    for (const QString& folder :
         {QDir::currentPath(), QDir::homePath(), QFileInfo(program).absolutePath()})
        if (enterable(folder))
            return folder;
    return QStringLiteral("/");
}

} // namespace

ProgramFile FindProgram(const QString& program, const QString& baseDir) {
    if (program.isEmpty())
        return {};
    if (!program.contains(u'/'))
        return searchPath(program);
    const QDir base = baseDir.isEmpty() ? QDir::current() : QDir(baseDir);
    const QString path = QDir::cleanPath(base.absoluteFilePath(program));
    return {stateOf(path), path};
}

bool StartDetached(const QString& program, const QStringList& args, const QString& workDir,
                   QString* why) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workDir.isEmpty() ? implicitFolder(program) : workDir);
    process.setProcessEnvironment(ChildEnvironment());
    if (process.startDetached())
        return true;
    if (why)
        *why = process.errorString();
    return false;
}

} // namespace sq
