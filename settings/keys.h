// The store's keys: where each lives, its write order and its default.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace sq {

inline const QString kApp = QStringLiteral("Snapquit");
inline const QString kSection = QStringLiteral("Configuration");
inline const QString kVersion = QStringLiteral("5100");
inline const QString kDefaultWinDir = QStringLiteral("c:\\windows");
inline const QString kDefaultMsDos = QStringLiteral("Exit To Dos.pif");

constexpr int kSlots = 5;

// The keys the load reads, in its order.
const QStringList& LoadOrder();
// The twenty keys the save writes, in its order.
const QStringList& SaveOrder();

// The default popup-menu entries.
struct DefaultEntry {
    const char* name;
    const char* command;
};
inline constexpr DefaultEntry kDefaultEntries[] = {
    {"Logoff", "3"}, {"MS-DOS Mode", "4"}, {"Reboot", "2"}, {"Snapquit", "1"}};
// Default gesture positions: single left, left double, single right, right double.
inline constexpr int kDefaultGestures[4] = {0, 5, 1, 0};

// The gesture keys, in the order of the four lists l1combo, l2combo, r1combo, r2combo.
inline const QStringList kGestureKeys = {QStringLiteral("sql1str"), QStringLiteral("sql2str"),
                                         QStringLiteral("sqr1str"), QStringLiteral("sqr2str")};

// The in-memory copy of the settings, with the two values that have no key.
struct SettingsCopy {
    std::map<QString, QString> values;
    QString customIconPath;
    QString splash;
    bool loaded = false;  // read from the store at least once
    QString oldver = "0"; // version marker the load leaves for start-up
    QString value(const QString& key) const;
};
SettingsCopy& Copy();

} // namespace sq
