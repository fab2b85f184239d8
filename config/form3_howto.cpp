// The How To tab: the two book pictures, which open and close on a double click.
#include "config/form3.h"

#include <QEvent>

namespace sq {

void Form3::book1_DblClick() {
    ui.book2->show();
    ui.book1->hide();
}

void Form3::book2_DblClick() {
    ui.book1->show();
    ui.book2->hide();
}

// Pictures have no double-click signal of their own.
bool Form3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui.book1) {
            book1_DblClick();
            return true;
        }
        if (watched == ui.book2) {
            book2_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sq
