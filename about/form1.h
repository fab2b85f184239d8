// The About window: logo, version, build date and where to get help. Two double clicks, on the
// logo and then on the blank strip below the buttons, open the picture window.
#pragma once

#include "ui_form1.h"

#include <QString>
#include <QWidget>

namespace sq {

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1();

    // Its own opening: hidden while the hourglass shows, centred, the logo put in, then shown.
    void Form_Load();
    // Closing by the title bar's box, by the window manager or by "OK".
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Image3_DblClick();
    void Image1_DblClick();

    Ui::Form1 ui;
    // The picture window's arming flag: "2" once the logo has been double-clicked.
    QString Labelqrv = QStringLiteral("Label13");
    // Set for a "/?" start, where this window is all the program shows.
    bool AboutOnly = false;

    // True once closed: the window then only waits for its deletion.
    bool isClosed() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool closed_ = false;
};

} // namespace sq
