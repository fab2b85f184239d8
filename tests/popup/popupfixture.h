// The Configure window with the default popup entries loaded, helpers to set other entries and
// gesture choices, and a look at every list the popup page keeps in step.
#pragma once

#include "config/popupfrm.h"
#include "config/popuptab.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <array>
#include <vector>

namespace sq {

struct Entry {
    const char* name;
    const char* command;
};

using Gestures = std::array<int, 4>; // l1combo, l2combo, r1combo, r2combo

inline const std::vector<Entry> kDefaults = {
    {"Logoff", "3"}, {"MS-DOS Mode", "4"}, {"Reboot", "2"}, {"Snapquit", "1"}};

class PopupFixture : public AppFixture {
protected:
    PopupFixture() {
        GetSettings();
        ResetDefaults();
        p.calls.clear();
    }
    ~PopupFixture() override {
        delete OpenPopupFrm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Ui::Form3& tab() { return form3().ui; }

    // Entries built as the loader builds them, gestures on the given positions, none selected.
    void setEntries(const std::vector<Entry>& entries, Gestures gestures) {
        tab().PopupL->clear();
        tab().Commands->clear();
        QStringList names;
        for (const Entry& e : entries) {
            names << e.name;
            tab().Commands->addItem(e.command);
        }
        tab().PopupL->addItems(names);
        FillGestureLists(names);
        setGestures(gestures);
        select(-1);
    }
    void setGestures(Gestures gestures) {
        const QList<QComboBox*> lists = GestureLists();
        for (int g = 0; g < 4; ++g)
            lists[g]->setCurrentIndex(gestures[g]);
    }
    // What the user's click on PopupL leaves; -1 selects nothing.
    void select(int row) {
        tab().PopupL->setCurrentRow(row);
        if (row < 0)
            tab().PopupL->clearSelection();
        PopupL_Click();
    }

    QStringList names() { return EntryNames(); }
    QStringList commands() {
        QStringList out;
        for (int i = 0; i < tab().Commands->count(); ++i)
            out << tab().Commands->item(i)->text();
        return out;
    }
    static QStringList items(const QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    Gestures gestures() {
        const QList<QComboBox*> lists = GestureLists();
        return {lists[0]->currentIndex(), lists[1]->currentIndex(), lists[2]->currentIndex(),
                lists[3]->currentIndex()};
    }

    // Every gesture list reads the two fixed choices and then the entry names; the two entry
    // lists run in step.
    void expectListsInStep() {
        const QStringList want = QStringList{"do nothing", "display popup menu"} + names();
        for (QComboBox* list : GestureLists())
            EXPECT_EQ(items(list), want) << list->objectName().toStdString();
        EXPECT_EQ(tab().Commands->count(), tab().PopupL->count());
    }

    // Everything a refusal must leave as it was.
    struct Snapshot {
        QStringList names, commands;
        std::vector<QStringList> items;
        Gestures gestures;
        int selected;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        Snapshot s{names(), commands(), {}, gestures(), SelectedEntry()};
        for (QComboBox* list : GestureLists())
            s.items.push_back(items(list));
        return s;
    }

    // The one message box shown since the calls were cleared.
    void expectOneBox(const QString& text, int flags) {
        const auto boxes = p.named("messageBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].args[0], text);
        EXPECT_EQ(boxes[0].args[1], QString::number(flags));
        EXPECT_EQ(boxes[0].args[2], "Snapquit");
    }

    // The Configure window steps aside while the editor is open and is back once it has gone.
    void expectEditorOpen(const char* addMod) {
        ASSERT_NE(OpenPopupFrm(), nullptr);
        EXPECT_TRUE(OpenPopupFrm()->isVisible());
        EXPECT_FALSE(OpenPopupFrm()->isModal());
        EXPECT_EQ(form3().AddMod, addMod);
        EXPECT_FALSE(form3().isEnabled());
        EXPECT_FALSE(form3().isVisible());
        EXPECT_EQ(p.busyDepth, 0);
    }
    void expectEditorClosed() {
        EXPECT_EQ(OpenPopupFrm(), nullptr);
        EXPECT_EQ(form3().AddMod, "");
        EXPECT_TRUE(form3().isEnabled());
        EXPECT_TRUE(form3().isVisible());
        EXPECT_EQ(p.busyDepth, 0);
    }
};

// Opens the editor through the page.
class PopupEditor : public PopupFixture {
protected:
    // Opens the editor as the page's button does: Add, or Modify on row.
    PopupFrm& open(int row = -1) {
        select(row);
        if (row < 0)
            Add_Click();
        else
            Modify_Click();
        PopupFrm* editor = OpenPopupFrm();
        EXPECT_NE(editor, nullptr);
        p.calls.clear();
        return *editor;
    }
    // The editor after it has been unloaded, once the deferred deletion has run.
    static bool gone(const QPointer<PopupFrm>& editor) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor.isNull();
    }
};

} // namespace sq
