/*
 * Keeps two facts about the run in static variables behind small accessors, and holds the helpers
 * that build paths, place and show windows, and set the program-wide font and icon. The path and
 * window helpers go through platform(), so main sets the platform before they are needed; the font
 * and icon helpers act on the QApplication.
 */
#include "app/program.h"

#include "platform/platform.h"
#include "resources/programicon.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace sq {

namespace {
QString& commandLine() {
    static QString text;
    return text;
}
bool& iconElsewhere() {
    static bool elsewhere = false;
    return elsewhere;
}
} // namespace

QString CommandLineText() {
    return commandLine();
}
void SetCommandLineText(const QString& text) {
    commandLine() = text;
}

bool IconHeldElsewhere() {
    return iconElsewhere();
}
void SetIconHeldElsewhere(bool elsewhere) {
    iconElsewhere() = elsewhere;
}

QString SupportAddress() {
    return QStringLiteral(SNAPQUIT_SUPPORT_ADDRESS);
}

QString ProgramFile(const QString& base) {
    return platform().programDir() + '/' + platform().hostFileName(base);
}

void PlaceInMiddle(QWidget& window) {
    const QSize screen = platform().screenSize();
    // The halves are doubles and the result is cut toward zero: a 401-pixel window on a 1920-pixel
    // screen lands at 759. A window wider than the screen gets a negative left edge.
    window.move(static_cast<int>(screen.width() / 2.0 - window.width() / 2.0),
                static_cast<int>(screen.height() / 2.0 - window.height() / 2.0));
}

void ShowInFront(QWidget& window) {
    platform().restoreWindow(&window);
    // Clears the minimized bit alone, so a maximized state is not lost at this step.
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void ApplyProgramFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

void ApplyProgramIcon() {
    // Windows and boxes that name no icon of their own take the application's.
    QApplication::setWindowIcon(ProgramIcon());
}

QString HelpFilePath() {
    return ProgramFile(QStringLiteral("sqhd.hlp"));
}

} // namespace sq
