// What a screen reader hears, read from the accessibility tree as it would: the gesture lists
// labelled by their captions, names for the lists and the time boxes, no padding blanks in any
// name, and the program's dialogs reported as dialogs.
#include "about/about.h"
#include "about/form1.h"
#include "app/sqwindow.h"
#include "commands/death.h"
#include "config/popupfrm.h"
#include "tests/support/appfixture.h"
#include "wizard/wizard.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace sq {
namespace {

QAccessibleInterface* A(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// The name of every node under iface, with where it sits.
void names(QAccessibleInterface* iface, const QString& path, QStringList& out) {
    if (!iface)
        return;
    const QString here =
        path + '/' + (iface->object() ? iface->object()->objectName() : QStringLiteral("?"));
    out << here + "=" + iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        names(iface->child(i), here, out);
}

QStringList padded(QWidget* window) {
    QStringList all;
    names(A(window), QString(), all);
    QStringList bad;
    for (const QString& n : all) {
        const QString name = n.mid(n.indexOf('=') + 1);
        if (name != name.trimmed())
            bad << n;
    }
    return bad;
}

class AccessibleTest : public AppFixture {
protected:
    AccessibleTest() { EXPECT_FALSE(startUp()); }
};

// On Linux Qt names a drop-down list by its current entry; the caption reaches a screen reader
// through the list's "labelled by" relation, which the label's buddy makes.
TEST_F(AccessibleTest, EachGestureListIsLabelledByItsCaption) {
    Ui::Form3& ui = form3().ui;
    const std::pair<QComboBox*, QLabel*> lists[] = {{ui.l1combo, ui.clks1l},
                                                    {ui.l2combo, ui.clks2l},
                                                    {ui.r1combo, ui.clks1r},
                                                    {ui.r2combo, ui.clks2r}};
    for (const auto& [list, label] : lists) {
        const std::string name = list->objectName().toStdString();
        EXPECT_EQ(label->buddy(), list) << name;
        QStringList labels;
        for (const auto& [other, relation] : A(list)->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{label->text()}) << name;
    }
}

TEST_F(AccessibleTest, ListsAndTimeBoxesHaveNamesOfTheirOwn) {
    Ui::Form3& ui = form3().ui;
    const std::pair<QWidget*, const char*> named[] = {{ui.Dir, "Windows 95 Directory"},
                                                      {ui.PopupL, "Popup menu items"},
                                                      {ui.Hr, "Hour"},
                                                      {ui.Min, "Minute"}};
    for (const auto& [w, name] : named)
        EXPECT_EQ(A(w)->text(QAccessible::Name), name) << w->objectName().toStdString();
    EXPECT_NE(A(ui.Hr)->text(QAccessible::Name), A(ui.Min)->text(QAccessible::Name));
}

// "&Popup Menu " and the About window's underlined labels keep their blanks on the screen; a
// screen reader would read them out.
TEST_F(AccessibleTest, NoNameCarriesPaddingBlanks) {
    Form3& f = form3();
    for (int i = 0; i < f.ui.SqTab->count(); ++i) {
        f.ui.SqTab->setCurrentIndex(i);
        EXPECT_EQ(padded(&f), QStringList{}) << "page " << i;
    }
    EXPECT_EQ(f.ui.SqTab->tabText(2), "&Popup Menu ") << "the caption as it is";
    QStringList tabs;
    QAccessibleInterface* bar = A(f.ui.SqTab->tabBar());
    for (int i = 0; i < bar->childCount(); ++i)
        tabs << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(tabs.mid(0, 6), (QStringList{"How To", "Task Bar Icon", "Popup Menu", "Desktop Icon",
                                           "Timed", "Advanced"}));

    ShowAbout();
    ASSERT_NE(OpenForm1(), nullptr);
    EXPECT_TRUE(OpenForm1()->ui.Label4->text().endsWith("  ")) << "the caption as it is";
    EXPECT_EQ(A(OpenForm1()->ui.Label4)->text(QAccessible::Name), "Programmed by:");
    EXPECT_EQ(padded(OpenForm1()), QStringList{});

    ShowWizard();
    QPointer<Wizard> wizard = OpenWizard();
    ASSERT_TRUE(wizard);
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ(padded(wizard), QStringList{}) << "wizard page " << page;
        if (page < 6)
            wizard->Command2_Click();
    }
    delete wizard;
}

TEST_F(AccessibleTest, TheProgramsDialogsAreReportedAsDialogs) {
    form3().show();
    EXPECT_EQ(A(&form3())->role(), QAccessible::Dialog);
    EXPECT_EQ(A(&form3())->text(QAccessible::Name), "Configure Snapquit");
    form3().ui.TimeCombo->setCurrentIndex(0);
    ShowDeath();
    ShowWizard(); // minimizes the Configure window
    ShowAbout();
    showSQwindow("wel");
    const std::pair<QWidget*, const char*> windows[] = {{OpenDeath(), "countdown"},
                                                        {OpenWizard(), "wizard"},
                                                        {OpenForm1(), "About"},
                                                        {OpenSQwindow(), "welcome"}};
    for (const auto& [w, what] : windows) {
        ASSERT_NE(w, nullptr) << what;
        EXPECT_EQ(A(w)->role(), QAccessible::Dialog) << what;
        EXPECT_EQ(A(w)->text(QAccessible::Name), w->windowTitle()) << what;
    }
    delete OpenDeath();
    delete OpenWizard();
}

} // namespace
} // namespace sq
