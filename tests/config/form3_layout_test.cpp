// The Configure window's controls against the design: names, kinds, places, captions, states,
// and the state that lives on the window as plain members rather than as widgets.
#include "tests/config/form3_design.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <iterator>
#include <set>

namespace sq::design {
namespace {

// Checks the Configure window against a table of design rows: each row's control is looked up by
// name, then its class, parent, place, caption and state are compared. ClassOf and CaptionOf turn
// a row's kind and a live widget into values the table can be held against. A reverse pass looks
// for controls on the pages that no row names. The remaining tests cover what the rows leave out:
// window flags, tabs, plain members, timers, list contents, fonts and help topics. The tests here
// read the form without changing it, so none relies on another having run.
const char* ClassOf(Kind k) {
    switch (k) {
    case Kind::Label:
    case Kind::WrapLabel:
    case Kind::Picture:
        return "QLabel";
    case Kind::Edit:
        return "QLineEdit";
    case Kind::Check:
        return "QCheckBox";
    case Kind::Radio:
        return "QRadioButton";
    case Kind::Combo:
        return "QComboBox";
    case Kind::List:
        return "QListWidget";
    case Kind::Button:
        return "QPushButton";
    case Kind::Frame:
        return "QGroupBox";
    case Kind::Line:
        return "QFrame";
    }
    return "";
}

// Reads the text through the base class where there is one, so check boxes, radio buttons and push
// buttons share the QAbstractButton branch.
QString CaptionOf(QWidget* w, Kind k) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // A widget without a caption yields its kind's number, so a row that wrongly gives it a
    // caption fails and the message shows which kind it was.
    return QString::number(int(k));
}

TEST_F(Form3Layout, EveryControlSitsWhereDesignedWithItsCaptionAndState) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.name);
        QWidget* w = find(r.name);
        ASSERT_NE(w, nullptr);
        // Compares the exact class name, where a qobject_cast would also accept a subclass.
        EXPECT_STREQ(w->metaObject()->className(), ClassOf(r.kind));
        QWidget* box = container(r);
        ASSERT_NE(box, nullptr);
        // A row with a tab index must be a direct child of that page, whatever container()
        // returns; a row with a negative index must be a child of the container itself.
        QWidget* parent = r.tab >= 0 ? form->ui.SqTab->widget(r.tab) : box;
        EXPECT_EQ(w->parentWidget(), parent);
        // The design's coordinates count from the container, which need not be the parent, so the
        // position is mapped into it before comparing.
        EXPECT_EQ(QRect(w->mapTo(box, QPoint(0, 0)), w->size()),
                  QRect(Px(r.x), Px(r.y), Px(r.w), Px(r.h)));

        if (r.kind == Kind::Picture) {
            auto* pic = static_cast<QLabel*>(w);
            EXPECT_TRUE(pic->text().isEmpty());
            EXPECT_TRUE(pic->hasScaledContents());
            // For a picture the caption is the path of its image, and an empty string means that
            // the label starts without one. The pointer is read unchecked here, so a Picture row
            // needs at least an empty string.
            if (*r.caption) {
                const QImage want = QPixmap(QString::fromLatin1(r.caption)).toImage();
                // Without this a wrong path would go unnoticed when the label's pixmap is null
                // too, since two null images compare equal.
                ASSERT_FALSE(want.isNull()) << r.caption;
                EXPECT_EQ(pic->pixmap().toImage(), want);
            } else {
                EXPECT_TRUE(pic->pixmap().isNull());
            }
        } else if (r.caption) {
            // A null caption in the row leaves the text unchecked; an empty string demands an
            // empty text.
            EXPECT_EQ(CaptionOf(w, r.kind), QString::fromUtf8(r.caption));
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && r.kind != Kind::Picture) {
            EXPECT_EQ(l->wordWrap(), r.kind == Kind::WrapLabel);
            // Under QLabel's default, AutoText, a caption that looks like markup would be rendered
            // as rich text.
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
        }

        // isHidden() tells whether the control itself was hidden. isVisible() would also be false
        // for controls on pages that are not current.
        EXPECT_EQ(w->isHidden(), bool(r.state & Hidden));
        // Asked relative to the parent, so a control inside a disabled frame still counts as
        // enabled unless it was disabled itself.
        EXPECT_EQ(w->isEnabledTo(w->parentWidget()), !(r.state & Disabled));
        if (r.kind == Kind::Check || r.kind == Kind::Radio) {
            EXPECT_EQ(static_cast<QAbstractButton*>(w)->isChecked(), bool(r.state & Checked));
        }
        if (r.kind == Kind::Button) {
            EXPECT_EQ(static_cast<QPushButton*>(w)->isDefault(), bool(r.state & Default));
        }
    }
}

// A typo in the layout would leave a control that no code can find by its name.
TEST_F(Form3Layout, HoldsNoControlOutsideTheDesign) {
    // Names go into a set because the search runs from widget to design here, the reverse of the
    // row-by-row test.
    std::set<QString> designed;
    for (const Row& r : Rows())
        designed.insert(QString::fromLatin1(r.name));
    for (int i = 0; i < form->ui.SqTab->count(); ++i) {
        for (QWidget* w : form->ui.SqTab->widget(i)->findChildren<QWidget*>()) {
            QWidget* up = w->parentWidget();
            // Looks just at direct children of a page or a group box. Deeper widgets, such as a
            // list's viewport and scroll bars, are made by Qt and have no row.
            if (up == form->ui.SqTab->widget(i) || qobject_cast<QGroupBox*>(up)) {
                EXPECT_TRUE(designed.count(w->objectName())) << w->objectName().toStdString();
            }
        }
    }
}

TEST_F(Form3Layout, WindowIsAFixedDialogWithCloseAndHelpButtonsOnly) {
    EXPECT_EQ(form->objectName(), "Form3");
    EXPECT_EQ(form->windowTitle(), "Configure Snapquit");
    EXPECT_EQ(form->size(), QSize(Px(6975), Px(4755)));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->size());
    EXPECT_EQ(form->maximumSize(), form->size());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(Form3Layout, TabControlHoldsSixPagesWhoseCaptionsShareOneStrip) {
    QTabWidget* tab = form->ui.SqTab;
    EXPECT_EQ(tab->geometry(), QRect(Px(120), Px(120), Px(6735), Px(4095)));
    // Must stop the test on a mismatch, as the lines below index kPages and the tab bar up to 5.
    ASSERT_EQ(tab->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tab->tabText(i), QString::fromLatin1(kPages[i].caption)) << i;
    EXPECT_EQ(tab->currentIndex(), 0);
    // No scroll arrows: the last tab ends inside the strip.
    EXPECT_LE(tab->tabBar()->tabRect(5).right(), tab->width() - 1);
}

// Each value is reached through a pointer to member, so one loop covers them all. The name is used
// to prove that no widget answers to it, and to label failures.
TEST_F(Form3Layout, StateHoldersArePlainMembersWithTheirDesignValues) {
    struct Holder {
        const char* name;
        QString Form3::*member;
        const char* value;
    };
    const Holder holders[] = {
        {"AddMod", &Form3::AddMod, ""},        {"custfile", &Form3::custfile, ""},
        {"ignoreme", &Form3::ignoreme, ""},    {"CloseMe", &Form3::CloseMe, "0"},
        {"TimeCheck", &Form3::TimeCheck, "0"}, {"OldTime", &Form3::OldTime, "0"},
        {"OldCombo", &Form3::OldCombo, "0"},   {"OldPrompt", &Form3::OldPrompt, "0"},
        {"OldHr", &Form3::OldHr, "0"},         {"OldMin", &Form3::OldMin, "0"},
        {"AlarmTime", &Form3::AlarmTime, "0"}};
    for (const Holder& h : holders) {
        EXPECT_EQ(find(h.name), nullptr) << h.name;
        EXPECT_EQ((*form).*h.member, QString::fromLatin1(h.value)) << h.name;
    }
    // Both timers have their intervals set but must not be running yet.
    EXPECT_EQ(form->ShutdownTimer.interval(), 45);
    EXPECT_EQ(form->IconTimer.interval(), 1000);
    EXPECT_FALSE(form->ShutdownTimer.isActive());
    EXPECT_FALSE(form->IconTimer.isActive());
    EXPECT_FALSE(form->ShutdownTimer.isSingleShot());
}

TEST_F(Form3Layout, ListsAndTextBoxesStartAsDesigned) {
    const Ui::Form3& ui = form->ui;
    for (QComboBox* c : {ui.l1combo, ui.l2combo, ui.r1combo, ui.r2combo, ui.Drive}) {
        EXPECT_EQ(c->count(), 0) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEditable());
    }
    const char* events[] = {"shutdown", "reboot",  "restart in MS-DOS", "logoff",
                            "restart",  "suspend", "hibernate",         "lock screen"};
    // Stops on a different count, so the loop below can't read past the end of events.
    ASSERT_EQ(ui.TimeCombo->count(), static_cast<int>(std::size(events)));
    for (int i = 0; i < ui.TimeCombo->count(); ++i)
        EXPECT_EQ(ui.TimeCombo->itemText(i), events[i]);
    // With the order checked above, index 0 means that "shutdown" is preselected.
    EXPECT_EQ(ui.TimeCombo->currentIndex(), 0);
    EXPECT_FALSE(ui.TimeCombo->isEditable());
    EXPECT_EQ(ui.Hr->maxLength(), 2);
    EXPECT_EQ(ui.Min->maxLength(), 2);
    for (QListWidget* l : {ui.PopupL, ui.Commands, ui.Dir})
        EXPECT_EQ(l->count(), 0);

    // Compared as sets, since the order in which the buttons joined the group doesn't matter. A
    // missing or an extra button still fails.
    const std::set<QAbstractButton*> colours{ui.gray, ui.red, ui.blue, ui.cyan, ui.cust};
    const QList<QAbstractButton*> grouped = ui.colours->buttons();
    EXPECT_EQ(std::set<QAbstractButton*>(grouped.begin(), grouped.end()), colours);
    EXPECT_TRUE(ui.colours->exclusive());
    EXPECT_EQ(ui.Line1->frameShape(), QFrame::HLine);
}

TEST_F(Form3Layout, OnlyTheWizardButtonHasAFontOfItsOwn) {
    EXPECT_TRUE(form->ui.createbutt->font().bold());
    EXPECT_EQ(form->ui.createbutt->font().pointSize(), 8);
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w == form->ui.createbutt)
            continue;
        // Qt sets WA_SetFont on a widget given a font of its own, not on one that merely inherits
        // its parent's, so this catches an explicit font even if it looks the same.
        EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont)) << w->objectName().toStdString();
        EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
    }
}

TEST_F(Form3Layout, ControlsCarryTheirHelpTopics) {
    const std::pair<int, std::vector<const char*>> topics[] = {
        {901, {"taskiconfr"}},
        {902, {"win95fr"}},
        {903, {"Drive"}},
        {904, {"Dir"}},
        {905, {"savebutt"}},
        {906, {"cancbutt"}},
        {907, {"rsetbutt"}},
        {908, {"helpbutt"}},
        {909, {"book1", "book2"}},
        {910, {"l1combo", "l2combo", "r1combo", "r2combo"}},
        {911, {"HelpChk"}},
        {912, {"PopupL"}},
        {913, {"Add"}},
        {914, {"Modify"}},
        {915, {"Remove"}},
        {916, {"MoveDnBt"}},
        {917, {"MoveUpBt"}},
        {918, {"createbutt"}},
        {919, {"PromptOnSD"}},
        {920, {"SplashShut"}},
        {921, {"msdosfile", "MSDOSname"}},
        {922, {"MSDOSbrowse"}},
        {923, {"SSfile", "SSname"}},
        {924, {"SSset"}},
        {925, {"SSbrowse"}},
        {960, {"TimeEnabled"}},
        {961, {"TimePrompt"}},
        {962, {"TimeFrame", "TimeCombo", "Hr", "Min", "TimeLabel1", "TimeLabel2", "TimeLabel3"}}};
    // Collects the widgets that the table accounts for, so that the second pass can require all
    // others to have no topic.
    std::set<QWidget*> withTopic;
    for (const auto& [topic, names] : topics) {
        for (const char* name : names) {
            QWidget* w = find(name);
            ASSERT_NE(w, nullptr) << name;
            // An unset property converts to 0, which is no topic in the table, so a forgotten
            // topic fails here as well.
            EXPECT_EQ(w->property("helpContext").toInt(), topic) << name;
            withTopic.insert(w);
        }
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Tests for the property's presence rather than its value: even a topic of 0 on a widget
        // outside the table would fail.
        if (!withTopic.count(w)) {
            EXPECT_FALSE(w->property("helpContext").isValid()) << w->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace sq::design
