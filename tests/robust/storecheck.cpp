/*
 * Builds the keys and self-describing values that a test save writes, and reads a store file back
 * for checking. SavedValue and ParseSaved undo each other and share kWidth, so a text parses only
 * if SavedValue would build exactly that text. ReadWholeFile supplies the map whose values can
 * then go through ParseSaved.
 */
#include "tests/robust/storecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace sq::robust {

namespace {
constexpr int kWidth = 48;
const QStringList& keyNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const char* stem : {"sqpop", "sqcom"})
            for (int i = 0; i < 5; ++i)
                n << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
        n << "sqwinstr"
          << "sqiconstr"
          << "sqmsdosstr"
          << "sqprompt"
          << "sqssstr"
          << "sql1str"
          << "sql2str"
          << "sqr1str"
          << "sqr2str"
          << "sqhelpmnustr";
        return n;
    }();
    return names;
}
} // namespace

QString KeyName(int k) {
    // An index outside 0 to 19 gives an empty string, not a failed assertion.
    return keyNames().value(k);
}

QString SavedValue(const QString& tag, long round, int k) {
    // Tag A, round 3, key 7 gives "A:3:7" and 43 dots. A longer text is not cut, so ParseSaved
    // would reject it by its size.
    return QStringLiteral("%1:%2:%3").arg(tag).arg(round).arg(k).leftJustified(kWidth, u'.');
}

std::optional<Saved> ParseSaved(const QString& value) {
    if (value.size() != kWidth)
        return std::nullopt;
    QString core = value;
    while (core.endsWith(u'.'))
        core.chop(1);
    const QStringList parts = core.split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    Saved s;
    bool roundOk = false;
    bool keyOk = false;
    s.tag = parts[0];
    s.round = parts[1].toLong(&roundOk);
    s.key = parts[2].toInt(&keyOk);
    // Building the value again catches what the number parsing forgives: "A:03:7" reads as round 3
    // but does not come back as the same text.
    if (!roundOk || !keyOk || SavedValue(s.tag, s.round, s.key) != value)
        return std::nullopt;
    return s;
}

std::optional<std::map<QString, QString>> ReadWholeFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    // Read from a copy under a name never used before: QSettings keeps what it parsed per
    // process and path, and could answer from an older reading of the same path.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.conf"));
    if (!dir.isValid() || !QFile::copy(path, copy))
        return std::nullopt;
    QSettings s(copy, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return std::nullopt;
    std::map<QString, QString> out;
    s.beginGroup(kSection);
    for (const QString& key : s.childKeys())
        out[key] = s.value(key).toString();
    return out;
}

} // namespace sq::robust
