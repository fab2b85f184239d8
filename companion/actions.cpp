/*
 * Turns a switch into a value that says what should happen: a bus call to logind or systemd, a
 * program to start, or a refusal. ActionForSwitch builds that value and DescribeAction puts it
 * into words; neither makes the call nor starts the program. SwitchName has to be asked first,
 * because it answers an unknown switch with an empty name, while ActionForSwitch has no such
 * answer. Of the four switches only /D looks at the disk, and it does so anew on every call.
 */
#include "companion/actions.h"

#include "platform/session/logind.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace sq {

namespace {

const QString kSystemd = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kSystemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");

// interactive = true: polkit may ask the user for a password instead of refusing outright.
DBusCall logindCall(const QString& method) {
    return {logind::kService, logind::kPath, logind::kManager, method, {true}};
}

DBusCall systemdCall(const QString& method, const QString& unit, const QString& mode) {
    return {kSystemd, kSystemdPath, kSystemdManager, method, {unit, mode}};
}

// The shortcut is sqmsdosstr in the folder sqwinstr, or sqmsdosstr alone when absolute. Only
// an absolute path counts: a relative one would depend on wherever sq5dll happened to start.
QString shortcutPath(const QString& dir, const QString& name) {
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return name;
    // Folder "/home/u/bin" and name "text.sh" give "/home/u/bin/text.sh". With the folder empty or
    // relative the result is empty, which the caller takes as no shortcut.
    if (QDir::isAbsolutePath(dir))
        return QDir(dir).filePath(name);
    return {};
}

// A store that does not exist is no refusal: its values read as empty and /D goes to systemd. One
// that exists but cannot be read is refused, so that a shortcut the user set is not silently
// passed over.
CompanionAction textModeAction() {
    const QString path = CompanionStorePath();
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const QFileInfo file(path);
    const QString unreadable =
        QStringLiteral("the settings file %1 cannot be read").arg(QDir::toNativeSeparators(path));
    // With a plain file where the folder belongs, the store would merely look absent, so this is
    // tested on its own.
    if (folder.exists() && !folder.isDir())
        return Refusal{unreadable};
    if (file.exists() && (!file.isFile() || !file.isReadable()))
        return Refusal{unreadable};
    QSettings store(path, QSettings::IniFormat);
    // A format error does not refuse; the lookup goes on with whatever values could be read.
    if (store.status() == QSettings::AccessError)
        return Refusal{unreadable};
    const QString shortcut =
        shortcutPath(store.value(QStringLiteral("Configuration/sqwinstr")).toString(),
                     store.value(QStringLiteral("Configuration/sqmsdosstr")).toString());
    const QFileInfo info(shortcut);
    // A shortcut that is gone, is a folder or lacks execute permission falls through to the
    // systemd call.
    if (!shortcut.isEmpty() && info.isFile() && info.isExecutable())
        return ProgramStart{shortcut};
    return systemdCall(QStringLiteral("StartUnit"), QStringLiteral("multi-user.target"),
                       QStringLiteral("isolate"));
}

QString describeArgument(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Quotes keep text apart from a boolean: PowerOff(true), but StartUnit("multi-user.target",
    // "isolate").
    if (value.typeId() == QMetaType::QString)
        return '"' + value.toString() + '"';
    return value.toString();
}

} // namespace

QString CompanionStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Snapquit/Snapquit.conf");
}

QString SwitchName(const QString& sw) {
    if (sw == QLatin1String("/S"))
        return QStringLiteral("shut down");
    if (sw == QLatin1String("/R"))
        return QStringLiteral("reboot");
    if (sw == QLatin1String("/D"))
        return QStringLiteral("restart in text mode");
    if (sw == QLatin1String("/W"))
        return QStringLiteral("restart the graphical session");
    return {};
}

CompanionAction ActionForSwitch(const QString& sw) {
    if (sw == QLatin1String("/S"))
        return logindCall(QStringLiteral("PowerOff"));
    if (sw == QLatin1String("/R"))
        return logindCall(QStringLiteral("Reboot"));
    if (sw == QLatin1String("/D"))
        return textModeAction();
    // Whatever is not /S, /R or /D ends here, an unknown switch included, so callers must have
    // ruled those out.
    return systemdCall(QStringLiteral("RestartUnit"), QStringLiteral("display-manager.service"),
                       QStringLiteral("replace"));
}

QString DescribeAction(const CompanionAction& action) {
    if (const auto* call = std::get_if<DBusCall>(&action)) {
        QStringList args;
        for (const QVariant& value : call->arguments)
            args << describeArgument(value);
        // One arg() call with all the values fills the places in a single pass, so a "%1" inside a
        // value stays as it is.
        return QStringLiteral("call on the system bus: destination %1, path %2, interface %3, "
                              "method %4(%5)")
            .arg(call->service, call->path, call->interface, call->method,
                 args.join(QStringLiteral(", ")));
    }
    if (const auto* start = std::get_if<ProgramStart>(&action))
        return QStringLiteral("start %1 with no arguments").arg(start->program);
    return QStringLiteral("refuse: %1").arg(std::get<Refusal>(action).reason);
}

} // namespace sq
