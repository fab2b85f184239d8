#include "app/accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace sq {

namespace {

// Our windows that are dialogs without being QDialogs (the countdown, the wizard ...) would be
// reported as plain panes ("filler"); asked for the window's own class, this gives them the
// dialog role a QDialog gets.
QAccessibleInterface* dialogFactory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || !w->isWindow() || w->windowType() != Qt::Dialog || qobject_cast<QDialog*>(w) ||
        className != QLatin1String(w->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(w, QAccessible::Dialog);
}

// A caption as a name: no mnemonic marks, no blanks around it ("&Popup Menu ", or a label whose
// blanks draw its underline across the window).
QString nameOf(const QString& caption) {
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        name += caption[i];
    }
    return name.trimmed();
}

void nameIfPadded(QWidget* w, const QString& caption) {
    if (w->accessibleName().isEmpty() && caption.trimmed() != caption)
        w->setAccessibleName(nameOf(caption));
}

} // namespace

void MakeAccessible(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(dialogFactory);
        return true;
    }();
    (void)installed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w))
            nameIfPadded(l, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            nameIfPadded(b, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            nameIfPadded(g, g->title());
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i).trimmed() != t->tabText(i))
                    t->tabBar()->setAccessibleTabName(i, nameOf(t->tabText(i)));
    }
}

} // namespace sq
