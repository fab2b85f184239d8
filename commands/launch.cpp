/*
 * Opens a file through the desktop's shell or starts the chosen screen saver, and reports a failed
 * start with severity "r", after which the program carries on.
 */
#include "commands/launch.h"

#include "commands/reporterror.h"
#include "platform/platform.h"
#include "settings/live.h"

namespace sq {

void RunProg(const QString& path) {
    platform().setBusy(true);
    const int answer = platform().shellOpen(path, platform().currentDir(), Show::Current);
    platform().setBusy(false);
    // The shell's answer goes into the tag: an answer of 2 is reported as RunProg[2].
    if (answer < 32) {
        ReportError(QStringLiteral("504"),
                    QStringLiteral("Snapquit could not start the program ") + path +
                        QStringLiteral(".  Make sure this file exists and is a Windows "
                                       "compatible program"),
                    QStringLiteral("RunProg[%1]").arg(answer), QStringLiteral("r"));
    }
}

void ScrS() {
    // The path is handed on unchanged as one argument; " /S" becomes the saver's one argument.
    const QString saver = ScreenSaverFile();
    // WithStartFailure reads the reason of the last failed start, so it has to be called before
    // anything else is started.
    if (!platform().startProgram(saver, {QStringLiteral("/S")}, Show::Minimized)) {
        ReportError(QStringLiteral("414"),
                    WithStartFailure(QStringLiteral("Snapquit could not run your screen saver")) +
                        QStringLiteral(".  Make sure you have selected one under the 'Advanced' "
                                       "tab of the Configuration window"),
                    QStringLiteral("ScrS[1]"), QStringLiteral("r"));
    }
}

} // namespace sq
