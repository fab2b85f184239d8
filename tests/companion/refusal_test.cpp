// What sq5dll says about a refusal: the plain words of the box for each kind of refusal, and
// foreign text made safe to print.
#include "companion/refusal.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sq {
namespace {

// Builds a refusal as the service would send it; noBus, waitedMs, reason and blockers keep their
// defaults. The default message is what lets a case look for "AccessDenied: text".
Failure busError(const char* service, const char* name, const char* message = "text") {
    Failure f;
    f.service = QString::fromLatin1(service);
    f.errorName = QString::fromLatin1(name);
    f.errorMessage = QString::fromLatin1(message);
    return f;
}

// Takes a copy and returns it with count programs added, numbered from 0: the first is "App 0"
// with reason "busy 0", user 1000 and process 100. A count of 7 ends with "App 6".
Failure withBlockers(Failure f, int count) {
    for (int n = 0; n < count; ++n)
        f.blockers.push_back({QStringLiteral("shutdown"), QStringLiteral("App %1").arg(n),
                              QStringLiteral("busy %1").arg(n), QStringLiteral("block"), 1000,
                              static_cast<uint>(100 + n)});
    return f;
}

struct TextCase {
    const char* name;
    const char* sw;
    Failure failure;
    std::vector<const char*> words; // in the box, in this order
    std::vector<const char*> absent;
};

const char* const kLogind = "org.freedesktop.login1";
const char* const kSystemd = "org.freedesktop.systemd1";

TEST(CompanionRefusal, PlainWordsForEachRefusal) {
    // Two ways to have no bus: one with an error name to quote, one with only a waiting time. The
    // time is in milliseconds but shown in a fitting unit: 10000 as "10 seconds", 5 * 60 * 1000 as
    // "5 minutes".
    Failure noBus;
    noBus.noBus = true;
    noBus.errorName = QStringLiteral("org.freedesktop.DBus.Error.FileNotFound");
    Failure silentBus;
    silentBus.noBus = true;
    silentBus.waitedMs = 10000;
    Failure timedOut = busError(kLogind, "org.freedesktop.DBus.Error.NoReply");
    timedOut.waitedMs = 5 * 60 * 1000;
    // A failure that names no service: only the reason is set, and the box carries it in its own
    // words.
    Failure store;
    store.reason =
        QStringLiteral("the settings file /h/.config/Snapquit/Snapquit.conf cannot be read");
    // The switch picks the opening words. The error name alone does not settle the rest:
    // AccessDenied without blockers says that the user is not allowed, while with blockers the box
    // lists them and speaks of an override. Five blockers are named, so with 7 the box stops at
    // "App 4" and adds "and 2 more".
    const TextCase cases[] = {
        {"polkit",
         "/S",
         busError(kLogind, "org.freedesktop.DBus.Error.AccessDenied"),
         {"The computer was not shut down: you are not allowed", "AccessDenied: text", "Press 'F1'",
          "starts again"},
         {"holding"}},
        {"no agent",
         "/R",
         busError(kLogind, "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
         {"The computer was not restarted: ", "no password dialog could be shown"},
         {}},
        {"inhibitor",
         "/S",
         withBlockers(busError(kLogind, "org.freedesktop.login1.BlockedByInhibitorLock"), 1),
         {"a program is holding it back:\n", "\"App 0\" (process 100, user 1000): \"busy 0\""},
         {"override"}},
        {"inhibitor, override refused",
         "/R",
         withBlockers(busError(kLogind, "org.freedesktop.DBus.Error.AccessDenied"), 1),
         {"holding it back", "\"App 0\"", "you were not allowed to override it"},
         {}},
        {"inhibitor lock not listed",
         "/S",
         busError(kLogind, "org.freedesktop.login1.BlockedByInhibitorLock"),
         {"a program is holding it back."},
         {}},
        {"many inhibitors",
         "/S",
         withBlockers(busError(kLogind, "org.freedesktop.login1.BlockedByInhibitorLock"), 7),
         {"\"App 0\"", "\"App 4\"", "and 2 more"},
         {"\"App 5\""}},
        {"in progress",
         "/S",
         busError(kLogind, "org.freedesktop.login1.OperationInProgress"),
         {"already under way"},
         {}},
        {"no logind",
         "/S",
         busError(kLogind, "org.freedesktop.DBus.Error.ServiceUnknown"),
         {"logind", "is not running"},
         {}},
        {"no systemd",
         "/W",
         busError(kSystemd, "org.freedesktop.DBus.Error.NameHasNoOwner"),
         {"The graphical session was not restarted: systemd", "is not running"},
         {}},
        {"unknown unit",
         "/W",
         busError(kSystemd, "org.freedesktop.systemd1.NoSuchUnit"),
         {"systemd does not know the unit"},
         {}},
        {"systemd refuses",
         "/D",
         busError(kSystemd, "org.freedesktop.systemd1.NoIsolation"),
         {"not restarted in text mode: systemd", "refused it", "NoIsolation"},
         {}},
        {"no bus", "/S", noBus, {"D-Bus) cannot be reached", "FileNotFound"}, {}},
        {"silent bus", "/R", silentBus, {"did not answer within 10 seconds"}, {}},
        {"time out", "/S", timedOut, {"did not answer within 5 minutes"}, {}},
        {"store", "/D", store, {"text mode: the settings file", "Snapquit.conf"}, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The break chances for long words are invisible; look at the words without them.
        const QString text =
            RefusalText(QString::fromLatin1(c.sw), c.failure).remove(QChar(0x200B));
        // Each search starts where the last word was found, which checks the order too. A missing
        // word gives -1 and sets the start back to 0, so one failure need not make the words after
        // it fail as well.
        qsizetype at = 0;
        for (const char* word : c.words) {
            const qsizetype found = text.indexOf(QString::fromUtf8(word), at);
            EXPECT_GE(found, 0) << word << "\nin: " << text.toStdString();
            at = std::max<qsizetype>(found, 0);
        }
        for (const char* word : c.absent)
            EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << word;
    }
}

// A run of white space becomes one space, while control characters and the marks that turn the
// writing direction are dropped: the escape goes but its "[31m" stays as plain text. A text of
// exactly kForeignTextLimit is left alone; one character more is cut to the limit and gets "..."
// on top of it.
TEST(CompanionRefusal, ForeignTextIsBoundedAndPrintable) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a\nb\r\n\tc"), QStringLiteral("a b c")},
        {QStringLiteral("\x1b[31mred\x1b[0m\x07"), QStringLiteral("[31mred[0m")},
        {QStringLiteral("bidi\u202e\u2066x"), QStringLiteral("bidix")},
        {QString::fromUcs4(U"\u0085nel\u009b"), QStringLiteral("nel")},
        {QStringLiteral("caf\u00e9 \u2713"), QStringLiteral("caf\u00e9 \u2713")},
        {QString(kForeignTextLimit, u'x'), QString(kForeignTextLimit, u'x')},
        {QString(kForeignTextLimit + 1, u'x'), QString(kForeignTextLimit, u'x') + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForeignText(c.in), c.out) << c.in.toStdString();
}

TEST(CompanionRefusal, LongWordsGetBreakChancesInTheBox) {
    Failure f = busError(kLogind, "org.freedesktop.DBus.Error.AccessDenied", "");
    f.errorMessage = QString(200, u'x');
    const QString text = RefusalText(QStringLiteral("/S"), f);
    EXPECT_TRUE(text.contains(QChar(0x200B)));
    // No x may be lost when the word is broken up. The count takes in the whole box, so it holds
    // only while the fixed words contain no x.
    EXPECT_EQ(QString(text).remove(QChar(0x200B)).count(u'x'), 200);
    // The zero-width space is not matched by \s and has to be named in the pattern. Each piece
    // left is a stretch without a break chance, and it may be 40 characters at most.
    for (const QString& run :
         QString(text).split(QRegularExpression(QStringLiteral("[\\s\u200b]"))))
        EXPECT_LE(run.size(), 40) << run.toStdString();
}

} // namespace
} // namespace sq
