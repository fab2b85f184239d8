// A started program whose Configure window the tests drive: handlers are called directly (Save
// and Cancel may end the program), controls are set as a user leaves them.
#pragma once

#include "settings/saveflow.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

namespace sq {

class ConfigureTest : public AppFixture {
protected:
    // A first run stores the defaults; "/C" then opens the window stand-alone.
    void start(const QString& commandLine = QString()) {
        ASSERT_FALSE(startUp(commandLine));
        p.calls.clear();
    }
    Form3& f() { return form3(); }
    Ui::Form3& ui() { return form3().ui; }

    // Each returns whether the program ended inside it.
    bool open() {
        return ends([] { OpenConfigure(); });
    }
    bool save() {
        return ends([] { form3().savebutt_Click(); });
    }
    bool cancel() {
        return ends([] { form3().cancbutt_Click(); });
    }

    // The next run of the program on the same store.
    void restart() {
        UnloadForm3();
        Copy() = SettingsCopy{};
        ASSERT_FALSE(ends([] { GetSettings(); }));
    }

    int writes() const { return static_cast<int>(p.named("saveSetting").size()); }

    static QStringList items(const QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QStringList menuCaptions() const {
        QStringList out;
        for (QAction* a : tbm->mnu)
            if (a->isVisible())
                out << a->text();
        return out;
    }

    // Every control's state in one text, to tell whether anything changed.
    QStringList controls() {
        QStringList out;
        for (QWidget* w : form3().findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            QString v = w->objectName() + (w->isEnabled() ? " on" : " off") +
                        (w->isHidden() ? " hidden" : " shown");
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                v += b->isChecked() ? " ticked" : " clear";
            if (auto* e = qobject_cast<QLineEdit*>(w))
                v += " " + e->text();
            if (auto* l = qobject_cast<QLabel*>(w))
                v += " " + l->text();
            if (auto* c = qobject_cast<QComboBox*>(w))
                v += " " + items(c).join('|') + " @" + QString::number(c->currentIndex());
            if (auto* l = qobject_cast<QListWidget*>(w))
                v += " " + items(l).join('|') + " @" + QString::number(l->currentRow());
            out << v;
        }
        out.sort();
        out << "custfile " + form3().custfile;
        return out;
    }
};

} // namespace sq
