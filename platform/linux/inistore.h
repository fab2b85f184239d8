// The settings store: one INI file per application under the user's config folder, written
// atomically under a lock, readable and writable only by the user.
#pragma once

#include "platform/platform.h"

#include <QString>

#include <optional>

namespace sq {

// $XDG_CONFIG_HOME/<app>/<app>.conf, read afresh each call so tests can move the folder.
QString StorePath(const QString& app);
// nullopt when the store cannot be read; a missing key is "".
std::optional<QString> StoreRead(const QString& app, const QString& section, const QString& key);
// The keys from one reading of the file, in the order asked.
std::optional<SettingValues> StoreReadAll(const QString& app, const QString& section,
                                          const QStringList& keys);
// False when the value could not be written.
bool StoreWrite(const QString& app, const QString& section, const QString& key,
                const QString& value);
// Every pair in one atomic rewrite of the file; false when it could not be written, and then
// none of them is stored.
bool StoreWriteAll(const QString& app, const QString& section, const SettingValues& values);

} // namespace sq
