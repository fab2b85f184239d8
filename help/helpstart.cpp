/*
 * Parses the arguments, checks the file, offers the request to a listening viewer, and builds a
 * window only when none takes it. Each stage that settles the matter returns at once with the
 * result's fields set for the caller. A QApplication must exist by the time the window is created,
 * though usage and argument errors do not need one.
 */
#include "help/helpstart.h"

#include "help/channel.h"
#include "help/helpargs.h"
#include "help/helpfile.h"
#include "platform/linux/breakchances.h"

#include <QFileInfo>
#include <QMessageBox>

namespace sq::help {

HelpStart StartHelp(const QStringList& args, const QString& channel) {
    HelpStart start;
    const HelpArgs parsed = ParseHelpArgs(args);
    switch (parsed.kind) {
    case HelpArgs::Kind::Usage:
        start.exitStatus = 0;
        start.message = UsageText();
        return start;
    case HelpArgs::Kind::Bad:
        start.exitStatus = 2;
        start.message = QStringLiteral("sqhelp: ") + parsed.problem + '\n' + UsageText();
        return start;
    case HelpArgs::Kind::Show:
        break;
    }
    start.message = HelpFileProblem(parsed.file);
    if (!start.message.isEmpty()) {
        start.exitStatus = 1;
        return start;
    }
    // The viewer that takes the request may have another current folder, where a relative name
    // would not mean the same file.
    const QString file = QFileInfo(parsed.file).absoluteFilePath();
    if (!channel.isEmpty() && HandOver(channel, file, parsed.topic)) {
        start.handedOver = true;
        return start;
    }
    start.window = std::make_unique<HelpWindow>();
    start.window->open(file, parsed.topic);
    if (!channel.isEmpty()) {
        // The listener gets the window as parent and goes with it, so the callback can keep a raw
        // pointer.
        HelpWindow* window = start.window.get();
        auto* listener = new HelpChannel(
            [window](const QString& file, int topic) { window->showRequest(file, topic); }, window);
        // Without the channel this viewer still works; the next request opens one more.
        listener->listen(channel);
    }
    return start;
}

void ShowStartProblem(const QString& message) {
    // The message names the file: a long name must wrap, not run off the box.
    QMessageBox::critical(
        nullptr, DefaultTitle(),
        WithBreakChances(message) +
            QStringLiteral("\n\nYou may need to reinstall the Snapquit Help Desk."));
}

} // namespace sq::help
