// The settings store: one INI file per application under the user's config folder. A save edits
// only the keys it is given, replaces the file whole and atomically under a lock (at a link's
// target where the store is a link), and leaves it readable and writable only by the user.
#pragma once

#include "platform/platform.h"

#include <QString>

#include <optional>

namespace sq {

// $XDG_CONFIG_HOME/<app>/<app>.conf, read afresh each call so tests can move the folder.
QString StorePath(const QString& app);
// nullopt when the store cannot be read; a missing key is "". A file the store does not
// understand (see IniDoc), or one above a megabyte, reads as an empty store.
std::optional<QString> StoreRead(const QString& app, const QString& section, const QString& key);
// The keys from one reading of the file, in the order asked.
std::optional<SettingValues> StoreReadAll(const QString& app, const QString& section,
                                          const QStringList& keys);
// False when the value could not be written.
bool StoreWrite(const QString& app, const QString& section, const QString& key,
                const QString& value);
// Every pair in one atomic replacement of the file; false when it could not be written, and
// then the file is as it was, byte for byte. A file the store does not understand is first
// moved aside whole (<store>.damaged) and a new one started; so is one above a megabyte,
// which is never read.
bool StoreWriteAll(const QString& app, const QString& section, const SettingValues& values);
// The file and the system's reason of the last read or write that failed ("" after one that
// did not), as "<file>: <reason>".
QString StoreError();
// Where the last write moved a file it did not understand; "" when it moved none. Asking
// forgets it, so the user hears of it once.
QString TakeSetAsideStore();

} // namespace sq
