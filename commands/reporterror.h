// The one way failures reach the user: two message boxes, then end, warn or carry on.
#pragma once

#include <QString>

namespace sq {

// severity "x" ends the program inside the call; "u" warns of instability; anything else
// carries on. detail (what failed and the system's reason) follows the message on its own.
void ReportError(const QString& code, const QString& message, const QString& tag,
                 const QString& severity, const QString& detail = QString());

// The message of the errors that end in "contact ": with the support address after it.
QString WithContact(const QString& message);

// head, with the system's reason for the last failed start after it when it gave one.
QString WithStartFailure(const QString& head);
// The message of a help viewer that did not start.
QString HelpViewerNotStarted();

} // namespace sq
