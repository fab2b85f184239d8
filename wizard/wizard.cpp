#include "wizard/wizard.h"

#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/forms.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/platform.h"
#include "wizard/launcherrow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace sq {

namespace {

QPointer<Wizard>& openWindow() {
    static QPointer<Wizard> w;
    return w;
}

const QChar kQuote = u'"';

// The quoted path of this program, as the user types it into the shortcut, followed by tail.
// Shown whole: the label wraps a long folder after its slashes, and the user can select and
// copy it.
QString QuotedProgram(const QString& tail) {
    const QString name = QStringLiteral("/") + platform().hostFileName(QStringLiteral("snapquit"));
    return kQuote + platform().programDir() + name + kQuote + tail;
}

QString PageText(int page) {
    switch (page) {
    case 1:
        return QStringLiteral("First, right-click on the desktop (background).  From the popup "
                              "menu that appears, choose New and then Shortcut.");
    case 2:
        return QStringLiteral("Under 'Command line', type the location of your Snapquit file in "
                              "quotations.  I believe yours would be:\n\n") +
               QuotedProgram(QString()) +
               QStringLiteral("\n(Yes, you DO want to type the quotation marks)");
    case 3:
        return QStringLiteral("You are now prompted to select a name for the shortcut.  Here, you "
                              "can type anything.  You might want to use 'Snapquit' or 'MS-DOS "
                              "Mode'.  When you're done, press the 'Finish' button.");
    case 4:
        return QStringLiteral("After that window disappears, you will see a new icon on the "
                              "desktop.  Right-click on it and choose Properties.  Then, go to "
                              "the Shortcut tab at the top of the window that appears.");
    case 5:
        return QStringLiteral("After 'Target', you should see the same text you typed in "
                              "earlier.  After the last quotation mark, type the command line "
                              "argument you want to use.  If you want to go to MS-DOS Mode, you "
                              "would edit the line so it looked like: \n") +
               QuotedProgram(QStringLiteral(" /D")) +
               QStringLiteral("\nSee the help file for a full list of command line arguments.");
    case 6:
        return QStringLiteral("While you're at this Properties screen, you may change the icon "
                              "of the shortcut.  To do so, simply press the 'Change Icon' "
                              "button.  When you are done, press the 'OK' button.");
    }
    return QString();
}

// The layout leaves the page text room for a short program folder. A long one wraps onto more
// lines: the window grows by what the tallest page needs, once, so it keeps one size while the
// user steps through the pages and no page loses its last line.
void FitTallestPage(Wizard& w) {
    QLabel& info = *w.ui.StepInfo;
    int needed = info.height();
    for (int page = 1; page <= 6; ++page) {
        info.setText(PageText(page));
        needed = std::max(needed, info.heightForWidth(info.width()));
    }
    info.setText(QString());
    const int grow = needed - info.height();
    if (grow <= 0)
        return;
    info.resize(info.width(), needed);
    for (QWidget* below :
         {static_cast<QWidget*>(w.ui.Line1), static_cast<QWidget*>(w.ui.Check1),
          static_cast<QWidget*>(w.ui.Command1), static_cast<QWidget*>(w.ui.Command2),
          static_cast<QWidget*>(w.ui.Command3)})
        below->move(below->x(), below->y() + grow);
    w.setFixedSize(w.width(), w.height() + grow);
}

} // namespace

Wizard::Wizard() {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    MakeAccessible(this);
    FitToTextsWhenShown(this);
    connect(ui.Command1, &QPushButton::clicked, this, &Wizard::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &Wizard::Command2_Click);
    connect(ui.Command3, &QPushButton::clicked, this, &Wizard::Command3_Click);
    connect(ui.Check1, &QCheckBox::clicked, this, &Wizard::Check1_Click);
    // The command line is there to be copied into the shortcut. Selecting takes the mouse or the
    // keyboard once clicked, but no Tab stop: the tab order stays the buttons' and the box's.
    ui.StepInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ui.StepInfo->setFocusPolicy(Qt::ClickFocus);
    FitTallestPage(*this);
    BuildLauncherRow(*this, *ui.StepInfo, *ui.Check1, &LauncherList, &LauncherButton);
    connect(LauncherButton, &QPushButton::clicked, this, &Wizard::LauncherButton_Click);
    openWindow() = this;

    ui.Check1->setChecked(true);
    Check1_Click();
    page = 0;
    ShowWizard(QStringLiteral("next"));
}

Wizard::~Wizard() = default;

void Wizard::Command1_Click() {
    ShowWizard(QStringLiteral("back"));
}

void Wizard::Command2_Click() {
    ShowWizard(QStringLiteral("next"));
}

void Wizard::Command3_Click() {
    close();
}

void Wizard::Check1_Click() {
    SetTopmost(*this, ui.Check1->isChecked());
}

void Wizard::LauncherButton_Click() {
    const LauncherChoice& choice = LauncherChoiceAt(LauncherList->currentIndex());
    platform().setBusy(true);
    QString error;
    const QStringList made = platform().createLauncher(
        QString::fromLatin1(choice.name), QString::fromLatin1(choice.icon),
        {QString::fromLatin1(choice.option)}, &error);
    platform().setBusy(false);
    platform().messageBox(LauncherReport(choice, made, error),
                          made.isEmpty() ? MB::IconExclamation : MB::IconInformation,
                          QStringLiteral("Snapquit"), QString(), 0);
}

void Wizard::keyPressEvent(QKeyEvent* event) {
    // "Close" is the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command3_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Wizard::closeEvent(QCloseEvent* event) {
    if (openWindow() == this)
        openWindow() = nullptr;
    QWidget::closeEvent(event);
}

void ShowWizard() {
    platform().setBusy(true);
    Form3& configure = form3();
    configure.setWindowState(configure.windowState() | Qt::WindowMinimized);
    // Every opening starts afresh on page 1, so a second click replaces the open wizard.
    if (Wizard* old = openWindow())
        old->close();
    Wizard* w = new Wizard;
    w->show();
    // The first stop of the tab order, "< &Back" being greyed on page 1; left to itself the
    // focus lands on "Always On Top", where a Space would untick it.
    w->ui.Command2->setFocus(Qt::OtherFocusReason);
    w->activateWindow();
    platform().setBusy(false);
}

void ShowWizard(const QString& wizCom) {
    Wizard* w = openWindow();
    if (!w)
        return;
    platform().setBusy(true);
    if (wizCom == QLatin1String("next")) {
        w->page += 1;
        ShowInfo(w->page);
    } else if (wizCom == QLatin1String("back")) {
        w->page -= 1;
        ShowInfo(w->page);
    }
    platform().setBusy(false);
}

void ShowInfo(int wizNum) {
    Wizard* w = openWindow();
    if (wizNum < 1 || wizNum > 6) {
        ReportError(QStringLiteral("506"),
                    WithContact(QStringLiteral("Snapquit could not read an internal variable.  "
                                               "For more information, ")),
                    QStringLiteral("Wizard:ShowInfo[") + QString::number(wizNum) + u']',
                    QStringLiteral("u"));
        if (form3Loaded()) {
            Form3& configure = form3();
            configure.setWindowState(configure.windowState() & ~Qt::WindowMinimized);
        }
        if (w)
            w->close();
        return;
    }
    if (!w)
        return;
    if (wizNum == 1)
        w->ui.Command1->setEnabled(false);
    else if (wizNum == 2)
        w->ui.Command1->setEnabled(true);
    else if (wizNum == 5)
        w->ui.Command2->setEnabled(true);
    else if (wizNum == 6) {
        // A greyed "Next >" would hand its focus on to "Close", and the Enter that paged
        // through would close the window.
        if (w->focusWidget() == w->ui.Command2)
            w->ui.Command1->setFocus(Qt::OtherFocusReason);
        w->ui.Command2->setEnabled(false);
    }
    w->ui.StepNum->setText(QString::number(wizNum) + u'.');
    w->ui.StepInfo->setText(PageText(wizNum));
    const bool last = wizNum == 6;
    for (QWidget* row :
         {static_cast<QWidget*>(w->LauncherList), static_cast<QWidget*>(w->LauncherButton)}) {
        row->setVisible(last);
        row->setEnabled(last);
    }
}

void SetTopmost(QWidget& window, bool topmost) {
    platform().setTopmost(&window, topmost);
    // The old placement's 340 x 180 was this window's outer size at 96 dpi; the layout fixes
    // the inside, the window manager draws the rest, so only the corner is set here.
    window.move(0, 0);
    const bool quiet = window.testAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

Wizard* OpenWizard() {
    return openWindow();
}

} // namespace sq
