#include "wizard/wizard.h"

#include "app/accessible.h"
#include "app/forms.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

namespace sq {

namespace {

QPointer<Wizard>& openWindow() {
    static QPointer<Wizard> w;
    return w;
}

const QChar kQuote = u'"';

// The quoted path of this program, as the user types it into the shortcut, followed by tail.
// A folder too long for the label is cut in its middle: a path has no blank to wrap at, and a
// line wider than the label would run off its edge. The whole line is then the label's tool tip.
QString QuotedProgram(QLabel& label, const QString& tail) {
    const QString folder = platform().programDir();
    const QString name = QStringLiteral("/") + platform().hostFileName(QStringLiteral("snapquit"));
    const QFontMetrics fm(label.font());
    // A little room to spare: the label's own layout rounds differently from one advance.
    const int room = label.contentsRect().width() - 2;
    const QString whole = kQuote + folder + name + kQuote + tail;
    if (fm.horizontalAdvance(whole) <= room)
        return whole;
    label.setToolTip(whole);
    const int rest = fm.horizontalAdvance(kQuote + name + kQuote + tail);
    return kQuote + fm.elidedText(folder, Qt::ElideMiddle, room - rest) + name + kQuote + tail;
}

QString PageText(Wizard& w, int page) {
    switch (page) {
    case 1:
        return QStringLiteral("First, right-click on the desktop (background).  From the popup "
                              "menu that appears, choose New and then Shortcut.");
    case 2:
        return QStringLiteral("Under 'Command line', type the location of your Snapquit file in "
                              "quotations.  I believe yours would be:\n\n") +
               QuotedProgram(*w.ui.StepInfo, QString()) +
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
               QuotedProgram(*w.ui.StepInfo, QStringLiteral(" /D")) +
               QStringLiteral("\nSee the help file for a full list of command line arguments.");
    case 6:
        return QStringLiteral("While you're at this Properties screen, you may change the icon "
                              "of the shortcut.  To do so, simply press the 'Change Icon' "
                              "button.  When you are done, press the 'OK' button.");
    }
    return QString();
}

} // namespace

Wizard::Wizard() {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    MakeAccessible(this);
    connect(ui.Command1, &QPushButton::clicked, this, &Wizard::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &Wizard::Command2_Click);
    connect(ui.Command3, &QPushButton::clicked, this, &Wizard::Command3_Click);
    connect(ui.Check1, &QCheckBox::clicked, this, &Wizard::Check1_Click);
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
    else if (wizNum == 6)
        w->ui.Command2->setEnabled(false);
    w->ui.StepNum->setText(QString::number(wizNum) + u'.');
    w->ui.StepInfo->setToolTip(QString());
    w->ui.StepInfo->setText(PageText(*w, wizNum));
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
