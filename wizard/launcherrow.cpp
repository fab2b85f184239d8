/*
 * Holds the table of commands a launcher can run and builds the list and button that offer them.
 * The list is filled in table order, so its current index leads straight back to the table entry
 * whose name, icon and switch go into the launcher. The report then turns the files made and the
 * error text into one message.
 */
#include "wizard/launcherrow.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <iterator>

namespace sq {

namespace {

constexpr LauncherChoice kChoices[] = {
    {"shutdown", "Shut Down", "system-shutdown", "/S"},
    {"reboot", "Reboot", "system-reboot", "/R"},
    {"restart in MS-DOS", "Restart in Text Mode", "utilities-terminal", "/D"},
    {"logoff", "Log Off", "system-log-out", "/L"},
    {"restart", "Restart the Session", "view-refresh", "/W"},
    {"start screen saver", "Start Screen Saver", "preferences-desktop-screensaver", "/SS"},
    {"suspend", "Suspend", "system-suspend", "/SP"},
    {"hibernate", "Hibernate", "system-suspend-hibernate", "/HI"},
    {"lock screen", "Lock Screen", "system-lock-screen", "/LK"},
    {"configure", "Configure Snapquit", "snapquit", "/C"},
};

constexpr int kRowHeight = 25;
constexpr int kListWidth = 148;
constexpr int kGap = 4;

} // namespace

const LauncherChoice& LauncherChoiceAt(int index) {
    const int last = LauncherChoiceCount() - 1;
    // Clamps instead of failing: -1, a combo box's index with nothing selected, gives the first
    // entry, and 10 gives entry 9.
    return kChoices[index < 0 ? 0 : index > last ? last : index];
}

int LauncherChoiceCount() {
    return static_cast<int>(std::size(kChoices));
}

void BuildLauncherRow(QWidget& window, QWidget& info, QWidget& lastTabStop, QComboBox** list,
                      QPushButton** button) {
    auto* l = new QComboBox(&window);
    l->setObjectName(QStringLiteral("LauncherList"));
    l->setAccessibleName(QStringLiteral("Launcher command"));
    for (const LauncherChoice& c : kChoices)
        l->addItem(QString::fromLatin1(c.label));
    auto* b = new QPushButton(QStringLiteral("Make &Launcher"), &window);
    b->setObjectName(QStringLiteral("LauncherButton"));
    // The label's geometry is read only once, so it must have its final size before this call. The
    // row covers the label's bottom 25 pixels.
    const int top = info.y() + info.height() - kRowHeight;
    l->setGeometry(info.x(), top + 1, kListWidth, kRowHeight - 2);
    b->setGeometry(info.x() + kListWidth + kGap, top, info.width() - kListWidth - kGap, kRowHeight);
    QWidget::setTabOrder(&lastTabStop, l);
    QWidget::setTabOrder(l, b);
    for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(b)}) {
        // An explicit hide keeps a child hidden when its window is shown; ShowInfo reveals both on
        // page 6.
        w->hide();
        w->setEnabled(false);
    }
    *list = l;
    *button = b;
}

QString LauncherReport(const LauncherChoice& choice, const QStringList& made,
                       const QString& error) {
    const QString name = QString::fromLatin1(choice.name);
    QString text;
    // Files and an error can both be present, giving the success text plus the desktop failure;
    // with neither, the result is empty.
    if (!made.isEmpty())
        text = QStringLiteral("Snapquit made the launcher \"%1\" (snapquit %2):\n\n%3")
                   .arg(name, QString::fromLatin1(choice.option), made.join(u'\n'));
    if (error.isEmpty())
        return text;
    if (made.isEmpty())
        return QStringLiteral("Snapquit could not make the launcher \"%1\": %2.").arg(name, error);
    // Only the new literal goes through arg, so a %1 in a file path already in text stays
    // untouched.
    return text + QStringLiteral("\n\nIt could not be put on the desktop: %1.").arg(error);
}

} // namespace sq
