/*
 * Builds the popup menu and the pictures, and routes tray messages to this object through a
 * registered window handle. The constructor sets the pointer behind taskBarMenu(), so it must run
 * before anything calls that; Form_Load then carries out the start-up.
 */
#include "app/taskbarmenu.h"

#include "app/pictures.h"
#include "app/prepare.h"
#include "app/startup.h"
#include "platform/handles.h"
#include "platform/platform.h"

namespace sq {

namespace {
TaskBarMenu* instance = nullptr;
}

TaskBarMenu& taskBarMenu() {
    return *instance;
}

TaskBarMenu::TaskBarMenu() {
    instance = this;
    TaskPic1.picture = pictures::Loading();
    TaskPicT = pictures::Wristwatch();
    SQpic = QIcon(pictures::kLogo).pixmap(QSize(314, 105));
    mnuA = mnuShell.addAction(QStringLiteral("About Snapquit"));
    mnuGoFigure = mnuShell.addAction(QStringLiteral("Configure"));
    mnuHELP = mnuShell.addAction(QStringLiteral("Help"));
    mnuC = mnuShell.addAction(QStringLiteral("Close"));
    mnuSep1 = mnuShell.addSeparator();
    for (QAction*& entry : mnu) {
        entry = mnuShell.addAction(QString());
        // The entry has no text yet and would show as a blank line.
        entry->setVisible(false);
    }
    QObject::connect(&mnuShell, &QMenu::aboutToShow, [] { PrepareConfigureSoon(); });
    TaskPic1.hWnd = RegisterWindow([this](uint32_t message, uint32_t, uint32_t lParam) {
        if (message == WM::MouseMove)
            TaskPic1_MouseMove(lParam);
    });
}

TaskBarMenu::~TaskBarMenu() {
    // The registered callback captures this, so it is withdrawn before the object goes away.
    UnregisterWindow(TaskPic1.hWnd);
    if (instance == this)
        instance = nullptr;
}

void TaskBarMenu::Form_Load() {
    StartUp(*this);
}

} // namespace sq
