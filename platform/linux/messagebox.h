// Message boxes from the classic flag numbers: buttons, icon and default button added together,
// answered with the classic answer numbers. A help file adds a Help button and F1, which show
// the help without closing the box.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

namespace sq {

struct BoxLayout {
    std::vector<QMessageBox::StandardButton> buttons; // in the order of the flags
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    QMessageBox::StandardButton escapeButton = QMessageBox::Ok;
};

BoxLayout LayoutForFlags(int flags);
// Answer:: for a button of the box.
int AnswerFor(QMessageBox::StandardButton button);

// Shows the box modally. help (when set) runs for F1 and the Help button, which is shown when
// withHelpButton is true.
int ShowMessageBox(const QString& text, int flags, const QString& title, bool withHelpButton,
                   const std::function<void()>& help);

} // namespace sq
