// Small pieces of the load and the save that act on the Configure window and the menu.
#pragma once

#include <QIcon>
#include <QString>

namespace sq {

struct SettingsCopy;

// The names and commands of the copy into PopupL, Commands and the gesture lists, with the
// stored gesture selections.
void LoadEntriesIntoLists(const SettingsCopy& c);
// Every control of the Configure window that holds a setting, from the copy; a custom icon that
// cannot be read is reported (501) and leaves red selected.
void LoadIntoForm3(SettingsCopy& c);
// The user entries of the popup menu, named and shown as the copy's slots say.
void ShowMenuEntries(const SettingsCopy& c);

// The messages of the store's errors: 408/410, and 501/502 for a custom icon file.
QString StoreMessage();
QString IconFileMessage(const QString& path);
// After a write of the store: says once, in a box like the errors' first, that a store file the
// program could not understand was kept aside and a new one started.
void TellSetAsideStore();

// sqwin's caption, and the directory lists pointed at it where it exists.
void SetWindowsDirectory(const QString& dir);

// Selects the colour option named; "cust" without asking for a file; other texts change nothing.
void SelectColour(const QString& colour);
// "gray", "red", "blue", "cyan" or "cust".
QString SelectedColour();
// The picture of the selected colour (red when none of the four is selected).
QIcon ColourIcon();
// The picture of the colour named: "gray", "blue", "cyan"; red for any other text.
QIcon ColourPicture(const QString& colour);

// Loads the picture in custfile into custpic and shows it; false when it cannot be read.
bool ShowCustomIcon();
// Loads a picture file as the custom icon; false when it cannot be read.
bool LoadCustomIcon(const QString& path);
// The custom icon last loaded.
QIcon CustomIcon();
// A picture file loaded as an icon; a null icon when the file cannot be read as a picture.
QIcon LoadIconFile(const QString& path);

} // namespace sq
