#include "platform/launch/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sq {

namespace {

constexpr int kHelperMs = 5000;
constexpr int kMaxCopies = 99;

// An argument of Exec: quoted when it holds a reserved character, the four characters that
// stay special inside quotes escaped; "%" doubled in any case.
QString execArgument(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString out = arg;
    out.replace(u'%', QStringLiteral("%%"));
    bool quote = out.isEmpty();
    for (const QChar c : out)
        quote |= reserved.contains(c);
    if (!quote)
        return out;
    QString quoted;
    for (const QChar c : out) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

// A string value: backslash and the line breaks escaped.
QString entryString(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Runs a helper program found on the search path, with a deadline; true when it ran and said
// yes (exit status 0), its standard output in *out.
bool runHelper(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess p;
    p.setProgram(path);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(kHelperMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

QByteArray LauncherEntryText(const Launcher& launcher) {
    QStringList exec{execArgument(launcher.program)};
    for (const QString& arg : launcher.args)
        exec << execArgument(arg);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.0\n"
                                        "Name=%1\n"
                                        "Comment=Snapquit: %1\n"
                                        "Icon=%2\n"
                                        "Exec=%3\n"
                                        "Terminal=false\n"
                                        "Categories=System;\n")
                             .arg(entryString(launcher.name), entryString(launcher.icon),
                                  entryString(exec.join(u' ')));
    return text.toUtf8();
}

QString LauncherStem(const QString& name) {
    QString stem;
    for (const QChar c : name.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            stem += c;
        else if (!stem.endsWith(u'-'))
            stem += u'-';
    }
    while (stem.endsWith(u'-'))
        stem.chop(1);
    return QStringLiteral("snapquit-") + (stem.isEmpty() ? QStringLiteral("launcher") : stem);
}

QString WriteNewEntry(const QString& folder, const QString& stem, const QByteArray& text,
                      QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 could not be made").arg(folder);
        return QString();
    }
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        const QString path =
            QDir(folder).filePath(copy == 1 ? stem + QStringLiteral(".desktop")
                                            : QStringLiteral("%1-%2.desktop").arg(stem).arg(copy));
        // A dangling symbolic link counts as there too: NewOnly would follow none, but the
        // user's name stays the user's.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue; // made by someone else meanwhile
            *error = QStringLiteral("%1 could not be written (%2)").arg(path, file.errorString());
            return QString();
        }
        if (file.write(text) != text.size() || !file.flush()) {
            *error = QStringLiteral("%1 could not be written (%2)").arg(path, file.errorString());
            file.close();
            file.remove();
            return QString();
        }
        file.close();
        return path;
    }
    *error =
        QStringLiteral("%1 already holds %2 launchers of this name").arg(folder).arg(kMaxCopies);
    return QString();
}

QString MenuEntryFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

QString DesktopFolder() {
    QByteArray out;
    if (!runHelper(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")}, &out))
        return QString();
    const QString folder = QString::fromLocal8Bit(out).trimmed();
    // Without a desktop folder of its own, xdg-user-dir names the home folder.
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir() ||
        QDir(folder) == QDir(QDir::homePath()))
        return QString();
    return folder;
}

void MarkTrusted(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    // Only GNOME's desktop reads it; elsewhere gio may lack the metadata store and say so.
    runHelper(QStringLiteral("gio"), {QStringLiteral("set"), path,
                                      QStringLiteral("metadata::trusted"), QStringLiteral("true")});
}

} // namespace sq
