#include "config/form3.h"

#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/program.h"
#include "commands/reporterror.h"
#include "config/contexthelp.h"
#include "platform/platform.h"
#include "settings/saveflow.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace sq {

namespace {

// The six captions must share one strip as wide as the tab control, as they did at design; the
// stock tab padding of today's styles pushes the last tab behind scroll arrows at 8 points.
constexpr int kTabPadding = 15;

class CompactTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, kTabPadding) : value;
    }
};

} // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // A fixed frame with a close box and "?", but neither minimize nor maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    setFixedSize(size());

    // Parented to the window after setupUi, so it is deleted after the tab bar that uses it.
    auto* tabStyle = new CompactTabStyle(QStyleFactory::create(QApplication::style()->name()));
    tabStyle->setParent(this);
    ui.SqTab->tabBar()->setStyle(tabStyle);

    ShutdownTimer.setInterval(45);
    IconTimer.setInterval(1000);

    PlaceInMiddle(*this);
    ui.TimeCombo->setCurrentIndex(0);

    connectHandlers();
    InstallContextHelp(this);
    MakeAccessible(this);
    // How To and Popup Menu send the user to the "?" at the window's top right; without the
    // title bar's, every page carries one there, so no page needs Shift+F1 that nothing names.
    for (int page = 0; page < ui.SqTab->count(); ++page)
        AddContextHelpButton(ui.SqTab->widget(page));
}

Form3::~Form3() = default;

// Clicked, not toggled: the loader and ResetDefaults select options and tick boxes themselves,
// and that must not run what a user's click runs (a file dialog for Custom, above all).
void Form3::connectHandlers() {
    connect(ui.savebutt, &QPushButton::clicked, this, &Form3::savebutt_Click);
    connect(ui.cancbutt, &QPushButton::clicked, this, &Form3::cancbutt_Click);
    connect(ui.rsetbutt, &QPushButton::clicked, this, &Form3::rsetbutt_Click);
    connect(ui.helpbutt, &QPushButton::clicked, this, &Form3::helpbutt_Click);
    connect(ui.gray, &QRadioButton::clicked, this, &Form3::gray_Click);
    connect(ui.red, &QRadioButton::clicked, this, &Form3::red_Click);
    connect(ui.blue, &QRadioButton::clicked, this, &Form3::blue_Click);
    connect(ui.cyan, &QRadioButton::clicked, this, &Form3::cyan_Click);
    connect(ui.cust, &QRadioButton::clicked, this, &Form3::cust_Click);
    connect(ui.createbutt, &QPushButton::clicked, this, &Form3::createbutt_Click);
    connect(ui.TimeEnabled, &QCheckBox::clicked, this, &Form3::TimeEnabled_Click);
    ui.book1->installEventFilter(this);
    ui.book2->installEventFilter(this);
}

void Form3::savebutt_Click() {
    ConfigureSave();
}

void Form3::cancbutt_Click() {
    ConfigureCancel();
}

void Form3::rsetbutt_Click() {
    const int answer = platform().messageBox(
        QStringLiteral("Are you sure you want to reset all settings to their defaults?"),
        MB::Question, QStringLiteral("Reset to Default?"), QString(), 0);
    if (answer == Answer::Yes)
        ResetDefaults();
}

void Form3::helpbutt_Click() {
    const QString file = HelpFilePath();
    if (!platform().fileExists(file)) {
        ReportError(
            QStringLiteral("509"),
            QStringLiteral("Snapquit find the Snapquit Help Desk.  It should have been at ") +
                file +
                QStringLiteral(" but could not be started.  You may need to reinstall "
                               "Snapquit and/or the Snapquit Help Desk"),
            QStringLiteral("CFG:hlpbt[90]"), QStringLiteral("r"));
        return;
    }
    if (!platform().showHelp(file, 0)) {
        ReportError(QStringLiteral("510"), HelpViewerNotStarted(), QStringLiteral("CFGhlpbt[91]"),
                    QStringLiteral("r"));
    }
}

bool Form3::closeRequested() {
    if (!isVisible())
        return true;
    ConfigureCancel();
    return false;
}

void Form3::reject() {
    closeRequested();
}

// Fitted once the settings have filled its lists and fields.
void Form3::FitOnce() {
    if (fitted_)
        return;
    fitted_ = true;
    const QSize before = size();
    FitToTexts(this);
    if (size() != before)
        PlaceInMiddle(*this);
}

void Form3::showEvent(QShowEvent* event) {
    FitOnce();
    QDialog::showEvent(event);
}

void Form3::closeEvent(QCloseEvent* event) {
    if (closeRequested())
        event->accept();
    else
        event->ignore();
}

} // namespace sq
