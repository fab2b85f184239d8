// The Windows-directory frame's two lists. Drive offers the drives; Dir shows the folder open in
// it with its ancestors from the drive's root down, then its subfolders. Each drive remembers the
// folder it last showed, as a drive's current directory.
#pragma once

#include <QString>

class QListWidgetItem;

namespace sq {

class Form3;

// The folder open in Dir; empty until one is opened.
QString DirPath(const Form3& f);
// Opens dir in Dir. False, and nothing changed, when dir is not an absolute path to a folder
// that can be read.
bool SetDirPath(Form3& f, const QString& dir);
// The folder an entry of Dir stands for.
QString DirItemPath(const QListWidgetItem* item);

// Fills Drive with the drives, the drive of Dir's folder selected. Runs no change handling.
void FillDriveList(Form3& f);
// The root of the drive Drive has selected; empty when none is.
QString SelectedDriveRoot(const Form3& f);
// The root of the listed drive that holds path: the deepest one, "/" when none does.
QString DriveRootOf(const Form3& f, const QString& path);
// The folder a drive last showed in Dir, its root before that.
QString DriveCurrentDir(const Form3& f, const QString& root);
// Selects the drive of Dir's folder (none before a folder is open). Runs no change handling.
void PointDriveAtDir(Form3& f);

} // namespace sq
