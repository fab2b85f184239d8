// The hidden main window: it owns the tray icon's pictures and receives the icon's
// notifications. It is never shown.
#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace sq {

// A picture holder whose window can receive messages, as the tray's notifications need.
struct PictureHolder {
    QIcon picture;
    uint32_t hWnd = 0;
};

class TaskBarMenu : public QWidget {
    Q_OBJECT
public:
    TaskBarMenu();
    ~TaskBarMenu() override;

    // The load handler: the program's start-up.
    void Form_Load();

    // Tray notifications reaching TaskPic1's window: lParam is the mouse message.
    void TaskPic1_MouseMove(uint32_t lParam);

    PictureHolder TaskPic1; // the picture the tray shows; design picture: the loading look
    QIcon TaskPicT;         // the wristwatch of an armed timed command
    QIcon TaskPicBU;        // the normal icon, kept while blinking
    QString TaskPic = QStringLiteral("T"); // blink state
    QPixmap SQpic;                         // the logo, 314 x 105

    // The popup menu and its entries; mnu[k] is the user entry k.
    QMenu mnuShell;
    QAction* mnuA = nullptr;
    QAction* mnuGoFigure = nullptr;
    QAction* mnuHELP = nullptr;
    QAction* mnuC = nullptr;
    QAction* mnuSep1 = nullptr;
    QAction* mnu[10] = {};
};

// The one main window of the run (set by its constructor).
TaskBarMenu& taskBarMenu();

} // namespace sq
