/*
 * Turns a Failure into two renderings: one line for stderr, which keeps the raw error names, and a
 * message box text in plain words. Both look first at a ready-made reason, then at an unreachable
 * bus, then at a service that did not answer or refused, so the order of the tests decides which
 * cause is told when several fields are set. ForeignText cleans the reason, the error texts and
 * the blockers' words before they are put in. The functions keep no state and work on the Failure
 * alone.
 */
#include "companion/refusal.h"

#include "platform/linux/breakchances.h"
#include "platform/session/logind.h"

#include <QStringList>

namespace sq {

namespace {

constexpr size_t kBlockersShown = 5;

const QString kDBusError = QStringLiteral("org.freedesktop.DBus.Error.");

QString dbusError(const char* name) {
    return kDBusError + QLatin1String(name);
}

// These ranges are format characters, not control characters, so the category test in ForeignText
// does not catch them. Left in, they could reorder the words shown around them.
bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Minutes are used just for whole ones: 120000 gives "2 minutes", 90000 gives "90 seconds". A part
// of a second is dropped, so 2500 gives "2 seconds".
QString minutesOrSeconds(int ms) {
    if (ms >= 60000 && ms % 60000 == 0)
        return QStringLiteral("%1 minutes").arg(ms / 60000);
    return QStringLiteral("%1 seconds").arg(ms / 1000);
}

QString blockerLine(const Inhibitor& i) {
    QString line = QStringLiteral("\"%1\" (process %2, user %3)")
                       .arg(ForeignText(i.who))
                       .arg(i.pid)
                       .arg(i.uid);
    if (!i.why.isEmpty())
        line += QStringLiteral(": \"%1\"").arg(ForeignText(i.why));
    return line;
}

QStringList blockerLines(const Failure& f) {
    QStringList lines;
    for (size_t n = 0; n < f.blockers.size() && n < kBlockersShown; ++n)
        lines << blockerLine(f.blockers[n]);
    // Seven blockers give five lines and "and 2 more"; exactly five give no such line. The test
    // also keeps the unsigned subtraction from wrapping.
    if (f.blockers.size() > kBlockersShown)
        lines << QStringLiteral("and %1 more").arg(f.blockers.size() - kBlockersShown);
    return lines;
}

// InteractiveAuthorizationRequired counts here too, so why() has to test for that name first
// wherever it words it differently.
bool isPolkitRefusal(const QString& name) {
    return name == dbusError("AccessDenied") || name == dbusError("AuthFailed") ||
           name == dbusError("InteractiveAuthorizationRequired") ||
           name == u"org.freedesktop.PolicyKit1.Error.NotAuthorized";
}

// The closing comma belongs to the phrase: callers append " is not running" or the like directly.
// A service other than logind is worded as systemd.
QString serviceWords(const QString& service) {
    if (service == logind::kService)
        return QStringLiteral("logind, the system service that shuts the computer down and "
                              "restarts it,");
    return QStringLiteral("systemd, the system's service manager,");
}

// Why, in plain words, without the final full stop.
QString why(const Failure& f) {
    if (!f.reason.isEmpty())
        return ForeignText(f.reason);
    // Without an error name, a missing bus is told as a timeout. With one, RefusalText prints the
    // name below the sentence, so the wait is left out.
    if (f.noBus && f.errorName.isEmpty())
        return QStringLiteral("the system message bus (D-Bus) did not answer within %1")
            .arg(minutesOrSeconds(f.waitedMs));
    if (f.noBus)
        return QStringLiteral("the system message bus (D-Bus) cannot be reached");
    const QString& name = f.errorName;
    // Tested before waitedMs, so a service that is absent is not described as slow.
    if (name == dbusError("ServiceUnknown") || name == dbusError("NameHasNoOwner"))
        return serviceWords(f.service) + QStringLiteral(" is not running");
    if (f.waitedMs > 0)
        return serviceWords(f.service) +
               QStringLiteral(" did not answer within %1").arg(minutesOrSeconds(f.waitedMs));
    // Either sign is enough: a list of blockers under whatever error name, or logind's own error
    // with an empty list, which gets the general phrase.
    if (!f.blockers.empty() || name == u"org.freedesktop.login1.BlockedByInhibitorLock") {
        QString text = f.blockers.empty() ? QStringLiteral("a program is holding it back")
                                          : QStringLiteral("a program is holding it back:\n") +
                                                blockerLines(f).join(u'\n');
        if (name == dbusError("InteractiveAuthorizationRequired"))
            text += QStringLiteral("\nand no password dialog could be shown to override it");
        else if (isPolkitRefusal(name))
            text += QStringLiteral("\nand you were not allowed to override it");
        return text;
    }
    if (name == dbusError("InteractiveAuthorizationRequired"))
        return QStringLiteral("it needs an administrator's password, and no password dialog "
                              "could be shown (no authentication agent is running)");
    if (isPolkitRefusal(name))
        return QStringLiteral("you are not allowed to do this on this computer, or the "
                              "password was not given");
    if (name == u"org.freedesktop.login1.OperationInProgress")
        return QStringLiteral("a shutdown, restart or sleep is already under way");
    if (name == u"org.freedesktop.systemd1.NoSuchUnit" ||
        name == u"org.freedesktop.systemd1.LoadFailed")
        return QStringLiteral("systemd does not know the unit it was asked for");
    return serviceWords(f.service) + QStringLiteral(" refused it");
}

QString whatFailed(const QString& sw) {
    if (sw == u"/S")
        return QStringLiteral("The computer was not shut down");
    if (sw == u"/R")
        return QStringLiteral("The computer was not restarted");
    if (sw == u"/D")
        return QStringLiteral("The computer was not restarted in text mode");
    // /W lands here, and so does a text that matches none above; the comparison is case-sensitive.
    return QStringLiteral("The graphical session was not restarted");
}

} // namespace

QString ForeignText(const QString& text) {
    QString out;
    // Whole code points, so the cut cannot split a surrogate pair. The limit itself counts UTF-16
    // units, and a pair added at 299 makes 301.
    const QList<uint> codes = text.toUcs4();
    for (const uint c : codes) {
        // Checked before adding, so a text of exactly 300 units gets no dots.
        if (out.size() >= kForeignTextLimit) {
            out += QStringLiteral("...");
            break;
        }
        // Must come before the category test, which would drop these three as controls and join
        // the words. "a\r\nb" becomes "a b".
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!out.endsWith(u' '))
                out += u' ';
        } else if (QChar::category(c) == QChar::Other_Control || isBidiControl(c))
            continue;
        else
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    return out.trimmed();
}

QString RefusalLine(const Failure& f) {
    QString line;
    if (!f.reason.isEmpty())
        line = ForeignText(f.reason);
    else if (f.noBus && f.errorName.isEmpty())
        line = QStringLiteral("no system bus (it did not answer within %1)")
                   .arg(minutesOrSeconds(f.waitedMs));
    else if (f.noBus)
        line = QStringLiteral("no system bus (%1: %2)")
                   .arg(ForeignText(f.errorName), ForeignText(f.errorMessage));
    else if (f.waitedMs > 0)
        line =
            QStringLiteral("no answer from %1 within %2 (%3%4)")
                .arg(f.service, minutesOrSeconds(f.waitedMs), ForeignText(f.errorName),
                     f.errorMessage.isEmpty() ? QString()
                                              : QStringLiteral(": ") + ForeignText(f.errorMessage));
    else
        line = QStringLiteral("%1 answered %2: %3")
                   .arg(f.service, ForeignText(f.errorName), ForeignText(f.errorMessage));
    // Added whichever branch ran, so a timeout still names its blockers here, while why() leaves
    // them out. ForeignText has removed their line breaks, which keeps this a single line.
    if (!f.blockers.empty())
        line += QStringLiteral("; held back by ") + blockerLines(f).join(QStringLiteral(", "));
    return line;
}

QString RefusalText(const QString& sw, const Failure& f) {
    QString text = whatFailed(sw) + QStringLiteral(": ") + why(f) + u'.';
    // A ready-made reason stands alone. Otherwise the raw name follows the plain words, and the
    // message is shown only along with a name.
    if (f.reason.isEmpty() && !f.errorName.isEmpty()) {
        text += QStringLiteral("\n\n") + ForeignText(f.errorName);
        if (!f.errorMessage.isEmpty())
            text += QStringLiteral(": ") + ForeignText(f.errorMessage);
    }
    text += QStringLiteral("\n\nPress 'F1' now for help with Snapquit errors. Snapquit starts "
                           "again in the notification area when you press OK.");
    return WithBreakChances(text);
}

} // namespace sq
