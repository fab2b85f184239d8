// Moving settings between the store and the Configure window's controls, the defaults, and the
// rule by which the four gesture lists are built.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
namespace Ui {
class Form3;
}

namespace sq {

// Store -> controls, popup menu and tray icon. Ends the program when the store cannot be read.
void GetSettings();
// The live settings (the controls, or the copy while no window is built) -> store, then
// applied. False when the user declined the warning (nothing written).
bool SaveSettings();
// The default settings into the controls, or into the copy while no window is built; nothing
// is stored.
void ResetDefaults();
// Rebuilds the gesture lists after a move, keeping each gesture on its entry by name.
void ResetCombo(const QString& direction);

// The four gesture lists, in the order l1combo, l2combo, r1combo, r2combo.
QList<QComboBox*> GestureLists();
// Empties every gesture list and fills it with the two fixed choices and then names.
void FillGestureLists(const QStringList& names);
// The same in the window of ui.
void FillGestureLists(Ui::Form3& ui, const QStringList& names);
// The names in PopupL, in order.
QStringList EntryNames();

} // namespace sq
