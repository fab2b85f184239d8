// The buttons of the Configure window's popup page: add, modify, remove and move the user's own
// menu entries, keeping PopupL, Commands and the four gesture lists in step.
#pragma once

#include <QString>

namespace sq {

class Form3;

// The store and the menu hold five user entries.
constexpr int kMaxEntries = 5;
inline const QString kListFullMessage =
    QStringLiteral("The popup menu can hold no more than five items.  You must remove one before "
                   "you can create another.");

// The selected entry of PopupL; -1 when none is.
int SelectedEntry();

void Add_Click();
void Modify_Click();
void Remove_Click();
void MoveUpBt_Click();
void MoveDnBt_Click();
// Keeps Commands on the row of the selected entry.
void PopupL_Click();
void PopupL_DblClick();

// Wires the page's buttons and list to the handlers above; once, when Form3 is created.
void ConnectPopupTab(Form3& f);

} // namespace sq
