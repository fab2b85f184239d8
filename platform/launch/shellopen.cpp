/*
 * Turns a file name into a started program and answers with an SE code. ShellOpen makes the name
 * absolute, and openPath looks at what lies there: folders and plain documents go to openDocument,
 * .desktop files to openLauncher, runnable files to startProgramFile. Documents and launchers meet
 * again in StartEntry, which builds the argv from an entry's Exec and starts it detached. A Link
 * launcher to a local file goes back into openPath, with a depth count that ends loops.
 */
#include "platform/launch/shellopen.h"

#include "platform/launch/mimeapps.h"
#include "platform/launch/processes.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sq {

namespace {

constexpr int kMaxLinkDepth = 8; // a Link entry pointing at itself must not loop

// Reads the errno left by openPath's failed stat, so nothing that may change errno can come
// between the two.
int answerForMissing(const QString& path) {
    const int error = errno;
    if (error == EACCES)
        return SE::AccessDenied;
    if (error == ENOTDIR)
        return SE::PathNotFound;
    // The error alone does not tell a missing file from a missing folder, so the parent is looked
    // at: for /a/b/c.txt the answer is PathNotFound without /a/b, and FileNotFound when /a/b is a
    // folder.
    struct stat st {};
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(parent.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return SE::PathNotFound;
    return SE::FileNotFound;
}

bool allowed(const QString& path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// What the kernel runs: an ELF image or a script naming its interpreter.
enum class Content { Elf, Script, Other };

Content contentOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Content::Other;
    const QByteArray head = f.read(4);
    // The literal is in two pieces because E is a hex digit and would otherwise be read as part of
    // the \x7f escape. A file shorter than four bytes cannot match.
    if (head == QByteArray("\x7f"
                           "ELF",
                           4))
        return Content::Elf;
    return head.startsWith("#!") ? Content::Script : Content::Other;
}

int startProgramFile(const QString& path, const QString& dir) {
    return StartDetached(path, {}, dir) ? SE::Ok : SE::AccessDenied;
}

int openDocument(const QString& path, const QString& dir) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QStringList types{type.name()};
    // The exact type comes first, then its other names, then the types it derives from, so an
    // application for a parent type can be offered too.
    types << type.aliases() << type.allAncestors();
    types.removeDuplicates();
    const auto app = ApplicationFor(types, XdgDirsFromEnvironment());
    if (!app)
        return SE::NoAssociation;
    return StartEntry(*app, {path}, {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)}, dir);
}

int openPath(const QString& path, const QString& dir, int depth);

int openLink(const DesktopEntry& entry, const QString& dir, int depth) {
    const QString target = entry.string(QStringLiteral("URL"));
    const QUrl url(target);
    // A bare path has no scheme and so is no local file to QUrl; it is tested by its slash and
    // used as it stands.
    if (target.startsWith(u'/') || url.isLocalFile()) {
        // ShellOpen starts at depth 0, so eight links are followed and a ninth is refused.
        if (depth >= kMaxLinkDepth)
            return SE::NoAssociation;
        return openPath(url.isLocalFile() ? url.toLocalFile() : target, dir, depth + 1);
    }
    if (!url.isValid() || url.scheme().isEmpty())
        return SE::NoAssociation;
    const auto app = ApplicationFor({QStringLiteral("x-scheme-handler/") + url.scheme()},
                                    XdgDirsFromEnvironment());
    if (!app)
        return SE::NoAssociation;
    // The target stands in for both path and URL, so %f and %u give the same text.
    return StartEntry(*app, {target}, {target}, dir);
}

int openLauncher(const QString& path, const QString& dir, int depth) {
    if (!allowed(path, R_OK))
        return SE::AccessDenied;
    const auto entry = ReadDesktopEntry(path);
    if (!entry)
        return SE::NoAssociation;
    const QString type = entry->string(QStringLiteral("Type"));
    if (type == u"Link")
        return openLink(*entry, dir, depth);
    if (type != u"Application")
        return SE::NoAssociation;
    const QString tryExec = entry->string(QStringLiteral("TryExec"));
    // A TryExec program that exists but may not be run also answers FileNotFound.
    if (!tryExec.isEmpty() && FindProgram(tryExec).state != ProgramState::Runnable)
        return SE::FileNotFound;
    return StartEntry(*entry, {}, {}, dir);
}

int openPath(const QString& path, const QString& dir, int depth) {
    struct stat st {};
    // stat follows symbolic links, so the tests below judge the link's target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return answerForMissing(path);
    if (S_ISDIR(st.st_mode))
        return allowed(path, R_OK | X_OK) ? openDocument(path, dir) : SE::AccessDenied;
    // Must come before contentOf: opening a FIFO for reading would wait for a writer.
    if (!S_ISREG(st.st_mode))
        return SE::AccessDenied;
    // Tested before the execute right, so a launcher marked executable is still read as an entry.
    if (path.endsWith(QStringLiteral(".desktop")))
        return openLauncher(path, dir, depth);
    const bool readable = allowed(path, R_OK);
    const Content content = readable ? contentOf(path) : Content::Other;
    // An unreadable file with the execute right is tried as a program, since its content cannot be
    // checked. A readable one must also look like a program: a text file that merely carries the
    // execute bit opens as a document.
    if (allowed(path, X_OK) && (!readable || content != Content::Other))
        return startProgramFile(path, dir);
    // A program without the right to run it is refused; a script without it is a text.
    if (!readable || content == Content::Elf)
        return SE::AccessDenied;
    return openDocument(path, dir);
}

} // namespace

int StartEntry(const DesktopEntry& entry, const QStringList& paths, const QStringList& urls,
               const QString& dir) {
    const auto argv = ExecArguments(entry, paths, urls);
    if (!argv)
        return SE::NoAssociation;
    const QString path = entry.string(QStringLiteral("Path"));
    const QString workDir = path.isEmpty() ? dir : path;
    if (!workDir.isEmpty() && !QFileInfo(workDir).isDir())
        return SE::PathNotFound;
    // The entry's own folder matters here: an Exec with a relative path such as bin/tool is found
    // against workDir. ExecArguments never returns an empty list, so first() is valid.
    const ProgramFile program = FindProgram(argv->first(), workDir);
    if (program.state == ProgramState::Missing)
        return SE::FileNotFound;
    if (program.state == ProgramState::NotExecutable)
        return SE::AccessDenied;
    QStringList args = argv->mid(1);
    QString start = program.path;
    if (entry.boolean(QStringLiteral("Terminal"))) {
        const ProgramFile terminal = FindProgram(TerminalProgram());
        if (terminal.state != ProgramState::Runnable)
            return SE::NoAssociation;
        // Prepended in reverse order: top with -d 5 becomes -e, the path of top, -d, 5 as the
        // terminal's arguments.
        args.prepend(program.path);
        args.prepend(QStringLiteral("-e"));
        start = terminal.path;
    }
    return StartDetached(start, args, workDir) ? SE::Ok : SE::AccessDenied;
}

int ShellOpen(const QString& file, const QString& dir) {
    // An empty name would resolve to the base folder itself and open that.
    if (file.isEmpty())
        return SE::FileNotFound;
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return SE::PathNotFound;
    const QDir base = dir.isEmpty() ? QDir::current() : QDir(dir);
    // cleanPath folds ".." in the text alone, before links are followed: ../b/x from /home/a
    // becomes /home/b/x. The given dir is passed on even when empty, which leaves the starting
    // folder to StartDetached.
    return openPath(QDir::cleanPath(base.absoluteFilePath(file)), dir, 0);
}

} // namespace sq
