#include "about/form1.h"

#include "about/about.h"
#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace sq {

namespace {
constexpr int kLegalInfoTopic = 16;
}

Form1::Form1() {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    ui.Label3->setText(QStringLiteral("version 5.10s for Windows 95"));
    ui.Label7->setText(BuildDateText(__DATE__));
    ui.Label10->setText(SupportAddress());
    MakeAccessible(this);
    FitToTextsWhenShown(this);
    // Labels have no double-click signal: the window watches its two pictures.
    ui.Image3->installEventFilter(this);
    ui.Image1->installEventFilter(this);
    connect(ui.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
}

void Form1::Form_Load() {
    hide();
    platform().setBusy(true);
    PlaceInMiddle(*this);
    ui.Image3->setPixmap(taskBarMenu().SQpic);
    show();
    platform().setBusy(false);
}

void Form1::Form_Unload() {
    // After "/?" there is no icon and no other window: a closed About window would leave the
    // process running with nothing to reach it by.
    if (AboutOnly)
        EndProgram();
}

void Form1::Command1_Click() {
    if (AboutOnly)
        EndProgram();
    close();
}

void Form1::Command2_Click() {
    // The viewer reports its own troubles; the About window stays as it is either way.
    platform().showHelp(HelpFilePath(), kLegalInfoTopic);
}

void Form1::Image3_DblClick() {
    Labelqrv = QStringLiteral("2");
}

void Form1::Image1_DblClick() {
    if (Labelqrv != QLatin1String("2"))
        return;
    platform().setBusy(true);
    ShowForm2();
    platform().setBusy(false);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui.Image3) {
            Image3_DblClick();
            return true;
        }
        if (watched == ui.Image1) {
            Image1_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    Form_Unload();
    closed_ = true;
    event->accept();
}

// A plain window has no default button of its own: Enter that no button took is "OK", and Esc
// closes the window as it closes a dialog (after "/?" that ends the program, as the close box
// does).
void Form1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui.Command1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace sq
