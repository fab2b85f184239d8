// The Windows-directory frame of the How To tab and the Advanced tab's file choices: the drive
// and directory lists, the two Browse buttons and the screen saver's "Settings...". The
// "&On Shutdown..." boxes have no handling here: the save stores them and commands read them.
#pragma once

#include <QString>

class QListWidgetItem;

namespace sq {

class Form3;

// Fills the lists and connects the controls to the handlers below; a second call does nothing.
void ConnectAdvancedTab(Form3& f);

// Dir at dir, then Drive at Dir's drive, as the loader and the reset want. False, with both
// lists as they were, when dir cannot be opened.
bool PointListsAt(Form3& f, const QString& dir);

// Drive's selection changed, by the user or by the program.
void Drive_Change(Form3& f);
// Dir opened another folder.
void Dir_Change(Form3& f);
// The user opens an entry of Dir: a double click or Enter.
void Dir_Open(Form3& f, QListWidgetItem* item);

void MSDOSbrowse_Click(Form3& f);
void SSbrowse_Click(Form3& f);
void SSset_Click(Form3& f);

} // namespace sq
