/*
 * Answers which application handles a MIME type from a picture of the XDG folders built for each
 * ApplicationFor call. The Lookup made there indexes the .desktop files and parses the lists named
 * by MimeAppsLists; forType is then asked for one type after another. A candidate must pass
 * UsableApplication before it is returned, so a registered application that cannot start gives way
 * to the next one.
 */
#include "platform/launch/mimeapps.h"

#include "platform/launch/processes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <map>

namespace sq {

namespace {

// A variable that is unset, empty or holds nothing but colons gives the fallback. The order of the
// folders is kept, since callers treat it as precedence.
QStringList dirList(const char* var, const QString& fallback) {
    const QStringList dirs = qEnvironmentVariable(var).split(u':', Qt::SkipEmptyParts);
    return dirs.isEmpty() ? fallback.split(u':') : dirs;
}

// The fallback is appended to the home folder's path, so it has to begin with "/".
QString dirOr(const char* var, const QString& fallback) {
    const QString dir = qEnvironmentVariable(var);
    return dir.isEmpty() ? QDir::homePath() + fallback : dir;
}

// One mimeapps.list: type -> desktop ids, per group.
struct MimeAppsFile {
    QMap<QString, QStringList> defaults, added, removed;
};

// A list that cannot be opened comes back with empty groups, so callers can pass paths that may
// not exist.
MimeAppsFile readMimeApps(const QString& path) {
    MimeAppsFile out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QMap<QString, QStringList>* group = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // group points into out, or is null under any other header, which makes the lines
            // below it be skipped until the next known one.
            group = line == u"[Default Applications]"   ? &out.defaults
                    : line == u"[Added Associations]"   ? &out.added
                    : line == u"[Removed Associations]" ? &out.removed
                                                        : nullptr;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!group || eq <= 0)
            continue;
        // Lines repeating a type add to its ids instead of replacing them: "text/plain=a.desktop"
        // followed by "text/plain=b.desktop" gives a, then b.
        QStringList& ids = (*group)[line.left(eq).trimmed()];
        for (const QString& id : line.mid(eq + 1).split(u';', Qt::SkipEmptyParts))
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
    }
    return out;
}

// Desktop id -> file, the first folder holding an id winning; ids in search order.
struct ApplicationIndex {
    std::map<QString, QString> files;
    QStringList order;
};

ApplicationIndex indexApplications(const XdgDirs& dirs) {
    ApplicationIndex index;
    for (const QString& data : QStringList{dirs.dataHome} + dirs.dataDirs) {
        const QString root = data + QStringLiteral("/applications");
        QStringList found;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            found << it.next();
        // The iterator promises no order; sorting makes the pick between several applications in
        // one folder the same on each run.
        found.sort();
        for (const QString& file : found) {
            // Sub-folders are part of the id: applications/kde/foo.desktop is kde-foo.desktop.
            QString id = QDir(root).relativeFilePath(file);
            id.replace(u'/', u'-');
            // emplace leaves an id that is already there alone, so a file under dataHome hides one
            // with the same id in dataDirs, and order names each id once.
            if (index.files.emplace(id, file).second)
                index.order << id;
        }
    }
    return index;
}

class Lookup {
public:
    Lookup(const XdgDirs& dirs) : index_(indexApplications(dirs)) {
        // forType reads the order of lists_ as precedence, so it has to stay that of
        // MimeAppsLists.
        for (const QString& list : MimeAppsLists(dirs))
            lists_.push_back(readMimeApps(list));
    }

    std::optional<DesktopEntry> forType(const QString& type) {
        // The defaults of all lists are tried before any association: a usable default in the last
        // list beats an added association in the first. Removals have no say here.
        for (const MimeAppsFile& list : lists_)
            for (const QString& id : list.defaults.value(type))
                if (auto app = usable(id))
                    return app;
        // A removal hides the associations of the files after it and of the .desktop files.
        QSet<QString> removed;
        for (const MimeAppsFile& list : lists_) {
            // Additions are looked at before the same file's removals enter the set, so an id that
            // one file both adds and removes still counts.
            for (const QString& id : list.added.value(type))
                if (!removed.contains(id))
                    if (auto app = usable(id))
                        return app;
            for (const QString& id : list.removed.value(type))
                removed.insert(id);
        }
        for (const QString& id : index_.order) {
            if (removed.contains(id))
                continue;
            auto app = entry(id);
            // The MimeType test stands before UsableApplication, which looks programs up on disk,
            // so that is done only for entries naming the type.
            if (app && app->list(QStringLiteral("MimeType")).contains(type) &&
                UsableApplication(*app))
                return app;
        }
        return std::nullopt;
    }

private:
    // Reads an entry file at the first question about its id. The empty result for an unknown id
    // or unreadable file is cached too, so it is not tried again for the next type.
    std::optional<DesktopEntry> entry(const QString& id) {
        auto cached = entries_.find(id);
        if (cached != entries_.end())
            return cached->second;
        std::optional<DesktopEntry> e;
        if (auto file = index_.files.find(id); file != index_.files.end())
            e = ReadDesktopEntry(file->second);
        entries_.emplace(id, e);
        return e;
    }

    std::optional<DesktopEntry> usable(const QString& id) {
        auto e = entry(id);
        if (e && UsableApplication(*e))
            return e;
        return std::nullopt;
    }

    ApplicationIndex index_;
    std::vector<MimeAppsFile> lists_;
    std::map<QString, std::optional<DesktopEntry>> entries_;
};

} // namespace

XdgDirs XdgDirsFromEnvironment() {
    XdgDirs dirs;
    dirs.configHome = dirOr("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    dirs.configDirs = dirList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    dirs.dataHome = dirOr("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    dirs.dataDirs = dirList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        dirs.desktops << d.toLower();
    return dirs;
}

QStringList MimeAppsLists(const XdgDirs& dirs) {
    QStringList lists;
    // Within one folder the desktop-specific lists precede the plain one, in the order of
    // dirs.desktops.
    auto add = [&](const QString& dir) {
        for (const QString& desktop : dirs.desktops)
            lists << dir + u'/' + desktop + QStringLiteral("-mimeapps.list");
        lists << dir + QStringLiteral("/mimeapps.list");
    };
    add(dirs.configHome);
    for (const QString& d : dirs.configDirs)
        add(d);
    add(dirs.dataHome + QStringLiteral("/applications"));
    for (const QString& d : dirs.dataDirs)
        add(d + QStringLiteral("/applications"));
    return lists;
}

bool UsableApplication(const DesktopEntry& entry) {
    if (entry.string(QStringLiteral("Type")) != u"Application" ||
        entry.boolean(QStringLiteral("Hidden")))
        return false;
    const QString tryExec = entry.string(QStringLiteral("TryExec"));
    // A TryExec program that is present but not executable rules the entry out just as a missing
    // one does.
    if (!tryExec.isEmpty() && FindProgram(tryExec).state != ProgramState::Runnable)
        return false;
    if (entry.boolean(QStringLiteral("Terminal")) &&
        FindProgram(TerminalProgram()).state != ProgramState::Runnable)
        return false;
    // Expanded without files, since only the program matters here. ExecArguments gives nullopt
    // instead of an empty list, so first() has an element whenever argv is set.
    const auto argv = ExecArguments(entry, {}, {});
    return argv && FindProgram(argv->first()).state == ProgramState::Runnable;
}

// The order of types outweighs the kind of match: an application that merely names the first type
// in MimeType is preferred to a configured default for the second. One Lookup serves all types, so
// folders and lists are read once.
std::optional<DesktopEntry> ApplicationFor(const QStringList& types, const XdgDirs& dirs) {
    Lookup lookup(dirs);
    for (const QString& type : types)
        if (auto app = lookup.forType(type))
            return app;
    return std::nullopt;
}

} // namespace sq
