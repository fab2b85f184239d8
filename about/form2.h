// The hidden picture window: a borderless white window over the whole screen with a picture in
// the middle and "OK" under it.
#pragma once

#include "ui_form2.h"

#include <QWidget>

namespace sq {

class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2();

    // Its own opening: the picture and "OK" placed by the screen, then the window maximized.
    void Form_Load();
    void Form_Resize();
    void Command1_Click();

    Ui::Form2 ui;

    // True once closed: the window then only waits for its deletion.
    bool isClosed() const { return closed_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void coverScreen();
    bool closed_ = false;
};

} // namespace sq
