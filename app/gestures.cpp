// The tray icon's notifications turned into the four gestures.
#include "app/popupmenu.h"
#include "app/taskbarmenu.h"
#include "commands/commands.h"
#include "commands/launch.h"
#include "platform/platform.h"
#include "settings/live.h"

namespace sq {

namespace {

// The gesture list of a notification, as GestureChoice counts them; -1 for none.
int gestureList(uint32_t mouseMessage) {
    switch (mouseMessage) {
    case WM::LButtonUp:
        return 0;
    case WM::LButtonDblClk:
        return 1;
    case WM::RButtonUp:
        return 2;
    case WM::RButtonDblClk:
        return 3;
    default:
        // Presses count for nothing: a click's release carries its binding.
        return -1;
    }
}

} // namespace

void TaskBarMenu::TaskPic1_MouseMove(uint32_t lParam) {
    const int list = gestureList(lParam);
    if (list < 0)
        return;
    const int p = GestureChoice(list);
    if (p == 0)
        return;
    if (p == 1) {
        ShowPopupMenu();
        return;
    }
    const QString t = EntryCommand(p - 2);
    // Gestures compare by numeric value, so " 8" is 8; the menu compares texts.
    bool isNumber = false;
    const double value = t.trimmed().toDouble(&isNumber);
    if (isNumber) {
        if (value == Code::ScreenSaver)
            ScrS();
        else if (value == 1 || value == 2 || value == 3 || value == 4 || value == 5 || value == 6 ||
                 value == Code::Suspend || value == Code::Hibernate || value == Code::LockScreen)
            RunCommand(static_cast<int>(value), Prompt::IfConfirming);
        return;
    }
    if (p > 1)
        RunProg(t);
}

} // namespace sq
