#include "config/contexthelp.h"

#include "app/program.h"
#include "platform/platform.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <QWhatsThis>
#include <QWidget>

namespace sq {

namespace {

// Qt's what's-this mode asks the widget under the pointer with QueryWhatsThis (which pointer to
// show) and, on the click, WhatsThis. Both are sent to whichever control is under the pointer,
// disabled ones included, so the filter sits on the application and keeps to its own window.
class ContextHelp : public QObject {
public:
    explicit ContextHelp(QWidget* window) : QObject(window), window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::WhatsThis && type != QEvent::QueryWhatsThis)
            return false;
        if (!watched->isWidgetType())
            return false;
        const auto* w = static_cast<QWidget*>(watched);
        if (w->window() != window_)
            return false;
        const int topic = ContextHelpTopic(w);
        if (topic == 0)
            return false; // Qt shows the "no help" pointer and leaves the mode on release
        event->accept();
        if (type == QEvent::WhatsThis) {
            QWhatsThis::leaveWhatsThisMode();
            platform().showHelp(HelpFilePath(), topic);
        }
        return true;
    }

private:
    QWidget* window_;
};

// Keeps the button at the page's top right whatever size the page is given.
class TopRight : public QObject {
public:
    TopRight(QWidget* page, QWidget* button) : QObject(button), button_(button) {
        page->installEventFilter(this);
        place(page);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void place(const QWidget* page) {
        constexpr int kMargin = 3;
        button_->move(page->width() - button_->width() - kMargin, kMargin);
    }
    QWidget* button_;
};

void enterContextHelp() {
    if (!QWhatsThis::inWhatsThisMode())
        QWhatsThis::enterWhatsThisMode();
}

} // namespace

QAbstractButton* ContextHelpButton(QWidget* parent) {
    if (platform().titleBarHelpButton())
        return nullptr;
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("whatsbutt"));
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("What's This?"));
    button->setAccessibleName(QStringLiteral("What's This?"));
    button->setFocusPolicy(Qt::NoFocus); // the title bar's button takes no focus either
    button->setFixedSize(kContextHelpButtonSize, kContextHelpButtonSize);
    QObject::connect(button, &QToolButton::clicked, button, enterContextHelp);
    button->show();
    return button;
}

QAbstractButton* AddContextHelpButton(QWidget* page) {
    QAbstractButton* button = ContextHelpButton(page);
    if (button)
        new TopRight(page, button);
    return button;
}

int ContextHelpTopic(const QWidget* w) {
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        bool ok = false;
        const int topic = w->property("helpContext").toInt(&ok);
        if (ok && topic > 0)
            return topic;
    }
    return 0;
}

void InstallContextHelp(QWidget* window) {
    new ContextHelp(window);
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, enterContextHelp);
}

} // namespace sq
