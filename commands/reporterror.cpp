/*
 * Tells the user about a failure in two message boxes: the first carries the message, the second
 * the code, the tag and what happens next. The severity selects the second box and whether the
 * program then ends. The other functions build message texts, adding the support address or the
 * system's reason for a failed start.
 */
#include "commands/reporterror.h"

#include "app/program.h"
#include "app/tray.h"
#include "platform/platform.h"

namespace sq {

namespace {
constexpr int kErrorHelpContext = 18;
const QString kTitle = QStringLiteral("Snapquit");

int showBox(const QString& text, int flags) {
    return platform().messageBox(text, flags, kTitle, HelpFilePath(), kErrorHelpContext);
}
} // namespace

QString WithContact(const QString& message) {
    return message + QStringLiteral("contact ") + SupportAddress();
}

QString WithStartFailure(const QString& head) {
    const QString why = platform().startFailure();
    // A head "X could not start" with the reason "access denied" becomes "X could not start
    // (access denied)"; without a reason the head stays as it is.
    return why.isEmpty() ? head : head + QStringLiteral(" (") + why + u')';
}

QString HelpViewerNotStarted() {
    return WithStartFailure(platform().hostFileName(QStringLiteral("sqhelp")) +
                            QStringLiteral(" could not be started")) +
           QStringLiteral(".  Check to make sure that it is properly installed.");
}

void ReportError(const QString& code, const QString& message, const QString& tag,
                 const QString& severity, const QString& detail) {
    // A caller may fail while the busy state is on, and the boxes wait for the user.
    platform().setBusy(false);
    showBox(QStringLiteral("An error has occurred. ") + message +
                QStringLiteral(".  Press 'F1' now for help with Snapquit errors.") +
                (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail),
            MB::IconExclamation);

    const QString where = QStringLiteral(" occurred in module Snapquit:") + tag;
    if (severity == QLatin1String("x")) {
        // The icon goes first, so nothing is left to click while the last box is up.
        RemoveIcon();
        showBox(QStringLiteral("Error ") + code + where +
                    QStringLiteral(".  Snapquit has closed unexpectedly."),
                MB::IconCritical);
        // This must not return, or the user would next be told that the program continues
        // normally.
        EndProgram();
    }
    if (severity == QLatin1String("u")) {
        showBox(QStringLiteral("Error ") + code + where +
                    QStringLiteral(".  Snapquit may be or become unstable.  It is recommended "
                                   "that you restart Snapquit."),
                MB::IconInformation);
        return;
    }
    // Reached by every severity other than "x" and "u", such as the "r" that RunProg and ScrS
    // pass.
    showBox(QStringLiteral("Snapquit will now continue normally after receiving error ") + code +
                QStringLiteral(" from module Snapquit:") + tag + '.',
            MB::IconInformation);
}

} // namespace sq
