// What the store tests write and how they read a store file back whole.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace sq::robust {

inline const QString kApp = QStringLiteral("Snapquit");
inline const QString kSection = QStringLiteral("Configuration");
constexpr int kKeys = 20; // one save writes twenty keys

// The twenty keys a save writes, in its order.
QString KeyName(int k);
// "TAG:round:key" padded with '.' to a fixed width: equal lengths for every save.
QString SavedValue(const QString& tag, long round, int k);

struct Saved {
    QString tag;
    long round = -1;
    int key = -1;
};
// The parts of a whole SavedValue; nullopt for anything else (cut short, mixed, empty).
std::optional<Saved> ParseSaved(const QString& value);

// The file's [Configuration] group read by a fresh parser; nullopt when it does not parse.
std::optional<std::map<QString, QString>> ReadWholeFile(const QString& path);

} // namespace sq::robust
