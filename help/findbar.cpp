#include "help/findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

namespace sq::help {

FindBar::FindBar(QTextEdit* target, QWidget* parent)
    : QWidget(parent), target_(target), edit_(new QLineEdit(this)), message_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(tr("Find:"), this);
    label->setBuddy(edit_);
    edit_->setObjectName(QStringLiteral("findEdit"));
    edit_->setClearButtonEnabled(true);
    edit_->installEventFilter(this);
    message_->setObjectName(QStringLiteral("findMessage"));
    auto* closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(tr("Close the find bar (Esc)"));
    closeButton->setAutoRaise(true);
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(message_);
    layout->addWidget(closeButton);
    connect(edit_, &QLineEdit::textEdited, this, &FindBar::onTextEdited);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    hide();
}

void FindBar::open() {
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void FindBar::closeBar() {
    hide();
    target_->setFocus(Qt::OtherFocusReason);
}

bool FindBar::findNext() {
    return find(false);
}

bool FindBar::findPrevious() {
    return find(true);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Search as the user types: start again from where the current match begins, so a longer
// phrase stays on the same place when it still matches there.
void FindBar::onTextEdited(const QString& text) {
    QTextCursor cursor = target_->textCursor();
    // A cursor out of view (the file's start, under a topic opened far down) is not where the
    // reader is: start from the top of what they see instead.
    if (!target_->viewport()->rect().intersects(target_->cursorRect(cursor)))
        cursor = target_->cursorForPosition(QPoint(0, 0));
    cursor.setPosition(cursor.selectionStart());
    target_->setTextCursor(cursor);
    if (text.isEmpty()) {
        setNotFound(false);
        return;
    }
    find(false);
}

bool FindBar::find(bool backward) {
    const QString text = edit_->text();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = target_->find(text, flags);
    if (!found) {
        // Wrap round once, and keep the old place and view when the phrase is nowhere.
        const QTextCursor before = target_->textCursor();
        const int top = target_->verticalScrollBar()->value();
        const int left = target_->horizontalScrollBar()->value();
        QTextCursor cursor = before;
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        target_->setTextCursor(cursor);
        found = target_->find(text, flags);
        if (!found) {
            target_->setTextCursor(before);
            target_->verticalScrollBar()->setValue(top);
            target_->horizontalScrollBar()->setValue(left);
        }
    }
    setNotFound(!found);
    return found;
}

void FindBar::setNotFound(bool notFound) {
    notFound_ = notFound;
    edit_->setStyleSheet(notFound ? QStringLiteral("QLineEdit { background-color: #ff8c8c; "
                                                   "color: black; }")
                                  : QString());
    message_->setText(notFound ? tr("Phrase not found") : QString());
}

} // namespace sq::help
