#include "config/contexthelp.h"

#include "app/program.h"
#include "platform/platform.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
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

} // namespace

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
    QObject::connect(shortcut, &QShortcut::activated, window, [] {
        if (!QWhatsThis::inWhatsThisMode())
            QWhatsThis::enterWhatsThisMode();
    });
}

} // namespace sq
