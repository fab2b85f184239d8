// sqhelp: the help viewer that Snapquit starts for its help file.
#include "cli/usage.h"
#include "help/channel.h"
#include "help/helpargs.h"
#include "help/helpfile.h"
#include "help/helpstart.h"
#include "resources/programicon.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const auto text =
            sq::cli::InformationFor(args, QStringLiteral("sqhelp"), sq::help::UsageText()))
        return sq::cli::PrintInformation(*text);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sqhelp"));
    // Its error box too.
    QApplication::setWindowIcon(sq::ProgramIcon());
    // The arguments are read again instead of using args because QApplication has taken out the
    // options it handles itself; left in, -platform would be refused as an unknown option. The
    // call must follow app, since it may create a widget.
    sq::help::HelpStart start =
        sq::help::StartHelp(QApplication::arguments().mid(1), sq::help::ChannelName());
    // Tested before the window, which is null in this case too.
    if (start.handedOver)
        return 0;
    if (!start.window) {
        const QByteArray text = start.message.toLocal8Bit();
        if (start.exitStatus == 1)
            sq::help::ShowStartProblem(start.message);
        else
            std::fputs(text.constData(), start.exitStatus == 0 ? stdout : stderr);
        return start.exitStatus;
    }
    // start is declared after app and so destroyed first, as a widget must be gone before its
    // QApplication.
    start.window->show();
    return QApplication::exec();
}
