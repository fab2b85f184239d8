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
// The keys the save writes, in its order: the classic twenty and sqcuststr.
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

// The custom tray icon's file, stored beside its colour "cust" so that the choice survives a
// restart; empty in stores written before it existed.
inline const QString kCustomIconKey = QStringLiteral("sqcuststr");

// The in-memory copy of the settings, with the value that has no key.
struct SettingsCopy {
    std::map<QString, QString> values;
    QString splash;
    // A custom icon file that could not be read and was reported: said once a run, not at every
    // load that meets it again.
    QString reportedIcon;
    bool loaded = false;  // read from the store at least once
    QString oldver = "0"; // version marker the load leaves for start-up
    QString value(const QString& key) const;
};
SettingsCopy& Copy();

} // namespace sq
