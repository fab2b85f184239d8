// The tray icon's notifications turned into the four gestures.
#include "app/forms.h"
#include "app/popupmenu.h"
#include "app/taskbarmenu.h"
#include "commands/commands.h"
#include "commands/launch.h"
#include "config/form3.h"
#include "platform/platform.h"

#include <QComboBox>
#include <QListWidget>

namespace sq {

namespace {

// The command text at position i of Commands; past the end it is the empty text.
QString commandAt(int i) {
    const QListWidget* commands = form3().ui.Commands;
    if (i < 0 || i >= commands->count())
        return {};
    return commands->item(i)->text();
}

QComboBox* gestureList(uint32_t mouseMessage) {
    Ui::Form3& ui = form3().ui;
    switch (mouseMessage) {
    case WM::RButtonDblClk:
        return ui.r2combo;
    case WM::LButtonDblClk:
        return ui.l2combo;
    case WM::RButtonUp:
        return ui.r1combo;
    case WM::LButtonUp:
        return ui.l1combo;
    default:
        // Presses count for nothing: a click's release carries its binding.
        return nullptr;
    }
}

} // namespace

void TaskBarMenu::TaskPic1_MouseMove(uint32_t lParam) {
    QComboBox* list = gestureList(lParam);
    if (!list)
        return;
    const int p = list->currentIndex();
    if (p == 0)
        return;
    if (p == 1) {
        ShowPopupMenu();
        return;
    }
    const QString t = commandAt(p - 2);
    // Gestures compare by numeric value, so " 8" is 8; the menu compares texts.
    bool isNumber = false;
    const double value = t.trimmed().toDouble(&isNumber);
    if (isNumber) {
        if (value == Code::ScreenSaver)
            ScrS();
        else if (value == 1 || value == 2 || value == 3 || value == 4 || value == 5 || value == 6)
            RunCommand(static_cast<int>(value), Prompt::IfConfirming);
        return;
    }
    if (p > 1)
        RunProg(t);
}

} // namespace sq
