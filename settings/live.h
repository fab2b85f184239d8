// What the rest of the program reads of the settings. Once the Configure window is built, its
// controls are the live settings, unsaved changes included; until then the copy loaded from the
// store stands in for them, so that a plain start builds no window.
#pragma once

#include "settings/keys.h"

#include <QString>
#include <QStringList>

namespace sq {

// The copy's entries without gaps, in slot order, and where each slot went.
struct EntryList {
    QStringList names;
    QStringList commands;
    int position[kSlots] = {-1, -1, -1, -1, -1};
};
EntryList StoredEntries(const SettingsCopy& c);
// The list position a stored gesture value selects among the entries; -1 for none.
int StoredGesture(const QString& value, const EntryList& e);

// The position chosen in gesture list g (l1combo, l2combo, r1combo, r2combo); -1 for none.
int GestureChoice(int g);
// The command of user entry i, counted from 0; empty past the last entry.
QString EntryCommand(int i);
// "Prompt before shutting down" is ticked.
bool PromptOnShutdown();
// The screen saver's path.
QString ScreenSaverFile();

} // namespace sq
