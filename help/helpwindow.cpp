#include "help/helpwindow.h"

#include "help/findbar.h"
#include "help/helpfile.h"
#include "platform/linux/breakchances.h"
#include "resources/programicon.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextFrame>
#include <QToolBar>
#include <QVBoxLayout>

namespace sq::help {

HelpWindow::HelpWindow(QWidget* parent)
    : QMainWindow(parent), browser_(new QTextBrowser(this)), findBar_(new FindBar(browser_, this)),
      status_(new QLabel(this)) {
    setWindowTitle(DefaultTitle());
    setWindowIcon(ProgramIcon());
    // The usual size, smaller on a screen without room for it (a small one at 150 %), so its
    // title bar and edges stay on the screen.
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(QSize(560, 480).boundedTo(room));

    auto* tools = addToolBar(tr("Navigation"));
    tools->setObjectName(QStringLiteral("navigation"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = addNavigation(tr("&Back"), QStringLiteral("go-previous"), QKeySequence::Back);
    forward_ = addNavigation(tr("&Forward"), QStringLiteral("go-next"), QKeySequence::Forward);
    home_ =
        addNavigation(tr("&Home"), QStringLiteral("go-home"), QKeySequence(Qt::ALT | Qt::Key_Home));
    back_->setToolTip(tr("Back (Alt+Left)"));
    forward_->setToolTip(tr("Forward (Alt+Right)"));
    home_->setToolTip(tr("Contents (Alt+Home)"));
    tools->addActions({back_, forward_, home_});
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, &HelpWindow::goHome);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);

    auto* find = new QAction(tr("&Find"), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, findBar_, &FindBar::open);
    auto* findNext = new QAction(tr("Find &Next"), this);
    findNext->setShortcut(QKeySequence::FindNext);
    connect(findNext, &QAction::triggered, findBar_, &FindBar::findNext);
    auto* findPrevious = new QAction(tr("Find &Previous"), this);
    findPrevious->setShortcut(QKeySequence::FindPrevious);
    connect(findPrevious, &QAction::triggered, findBar_, &FindBar::findPrevious);
    addActions({find, findNext, findPrevious});

    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenExternalLinks(true);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(browser_, 1);
    layout->addWidget(findBar_);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(false);
    // A label of its own, not the bar's one-line message: a long file name wraps, and the
    // pointer over a link does not wipe what went wrong.
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setWordWrap(true);
    statusBar()->addWidget(status_, 1);
    browser_->viewport()->installEventFilter(this);
    browser_->setFocus();
}

QAction* HelpWindow::addNavigation(const QString& text, const QString& icon,
                                   const QKeySequence& key) {
    auto* action = new QAction(QIcon::fromTheme(icon), text, this);
    action->setShortcut(key);
    return action;
}

QUrl HelpWindow::at(const QString& fragment) const {
    QUrl url = file_;
    url.setFragment(fragment);
    return url;
}

void HelpWindow::open(const QString& file, int topic) {
    file_ = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // The file ends in .hlp, so say what it is rather than let the browser guess.
    browser_->setSource(file_, QTextDocument::HtmlResource);
    keepLastTopicScrollable();
    const QString title = browser_->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? DefaultTitle() : title);
    say(QString());
    if (topic <= 0)
        return;
    const QString name = QString::number(topic);
    if (!HasAnchor(*browser_->document(), name)) {
        say(tr("Topic %1 is not in this help file; showing the whole file.").arg(topic));
        return;
    }
    // Same document: this only scrolls. The topic becomes the first page of the history.
    browser_->setSource(at(name), QTextDocument::HtmlResource);
    browser_->clearHistory();
}

// The contents are at the top of the file.
void HelpWindow::goHome() {
    if (!file_.isEmpty())
        browser_->setSource(file_, QTextDocument::HtmlResource);
}

void HelpWindow::showRequest(const QString& file, int topic) {
    const QString problem = HelpFileProblem(file);
    if (problem.isEmpty())
        open(file, topic);
    else
        say(problem);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// The file ends with its last topic: without room after it, that topic's heading could never
// be scrolled to the top as every other one is. A bottom margin of one view gives it that room.
void HelpWindow::keepLastTopicScrollable() {
    QTextFrame* root = browser_->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    const int room = browser_->viewport()->height();
    if (static_cast<int>(format.bottomMargin()) == room)
        return;
    format.setBottomMargin(room);
    root->setFrameFormat(format);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::Resize)
        keepLastTopicScrollable();
    return QMainWindow::eventFilter(watched, event);
}

// Esc closes the find bar when it is open, else the viewer, as it closes a dialog.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (findBar_->isVisible())
            findBar_->closeBar();
        else
            close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void HelpWindow::say(const QString& text) {
    status_->setText(WithBreakChances(text));
}

QString HelpWindow::statusText() const {
    return status_->text().remove(QChar(0x200B));
}

} // namespace sq::help
