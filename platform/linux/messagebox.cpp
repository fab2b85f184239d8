#include "platform/linux/messagebox.h"

#include "platform/linux/breakchances.h"
#include "platform/platform.h"
#include "resources/programicon.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace sq {

namespace {

constexpr int kButtonsMask = 0x0F;
constexpr int kIconMask = 0xF0;
constexpr int kDefaultMask = 0xF00;
constexpr int kYesNoCancel = 3;

} // namespace

BoxLayout LayoutForFlags(int flags) {
    using B = QMessageBox;
    BoxLayout layout;
    switch (flags & kButtonsMask) {
    case MB::OkCancel:
        layout.buttons = {B::Ok, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case kYesNoCancel:
        layout.buttons = {B::Yes, B::No, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case MB::YesNo:
        layout.buttons = {B::Yes, B::No};
        layout.escapeButton = B::No;
        break;
    default: // OK, and button sets this program never asks for
        layout.buttons = {B::Ok};
        layout.escapeButton = B::Ok;
    }
    switch (flags & kIconMask) {
    case MB::IconCritical:
        layout.icon = B::Critical;
        break;
    case MB::IconQuestion:
        layout.icon = B::Question;
        break;
    case MB::IconExclamation:
        layout.icon = B::Warning;
        break;
    case MB::IconInformation:
        layout.icon = B::Information;
        break;
    default:
        layout.icon = B::NoIcon;
    }
    // 256 picks the second button, 512 the third; a box without that many keeps the first.
    const size_t wanted = static_cast<size_t>((flags & kDefaultMask) >> 8);
    layout.defaultButton = layout.buttons[wanted < layout.buttons.size() ? wanted : 0];
    return layout;
}

int AnswerFor(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

int ShowMessageBox(const QString& text, int flags, const QString& title, bool withHelpButton,
                   const std::function<void()>& help) {
    const BoxLayout layout = LayoutForFlags(flags);
    QMessageBox box;
    box.setWindowTitle(title);
    box.setWindowIcon(ProgramIcon()); // sq5dll sets no icon for its application
    box.setTextFormat(Qt::PlainText); // a file name is never markup
    box.setText(WithBreakChances(text));
    box.setIcon(layout.icon);
    for (QMessageBox::StandardButton b : layout.buttons)
        box.addButton(b);
    box.setDefaultButton(layout.defaultButton);
    box.setEscapeButton(layout.escapeButton);
    if (help) {
        if (withHelpButton) {
            auto* button = new QPushButton(QStringLiteral("Help"), &box);
            box.addButton(button, QMessageBox::HelpRole);
            // Every button of a QMessageBox closes it; the Help button must not, so it is cut
            // off from the button box and only shows the help.
            QObject::disconnect(button, &QAbstractButton::clicked,
                                box.findChild<QDialogButtonBox*>(), nullptr);
            QObject::connect(button, &QAbstractButton::clicked, &box, [&help] { help(); });
        }
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
        QObject::connect(f1, &QShortcut::activated, &box, [&help] { help(); });
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const auto standard = clicked ? box.standardButton(clicked) : QMessageBox::NoButton;
    return AnswerFor(standard == QMessageBox::NoButton ? layout.escapeButton : standard);
}

} // namespace sq
