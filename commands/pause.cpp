// Suspend, hibernate and lock the screen: asked of the system through the platform, with the
// program staying in the tray, so the user comes back to the same icon.
#include "commands/commands.h"

#include "app/program.h"
#include "app/tray.h"
#include "commands/reporterror.h"
#include "platform/platform.h"
#include "settings/live.h"

namespace sq {

namespace {

struct PauseCommand {
    int code;
    Pause what;
    const char* failed; // what did not happen, after "Snapquit could not "
    const char* question;
    const char* errorCode;
};

constexpr PauseCommand kPauses[] = {
    {Code::Suspend, Pause::Suspend, "suspend your computer",
     "Are you sure that you want to suspend your computer?", "430"},
    {Code::Hibernate, Pause::Hibernate, "hibernate your computer",
     "Are you sure that you want to hibernate your computer?", "431"},
    {Code::LockScreen, Pause::Lock, "lock your screen", nullptr, "432"},
};

const PauseCommand* pauseFor(int code) {
    for (const PauseCommand& p : kPauses)
        if (p.code == code)
            return &p;
    return nullptr;
}

void report(const PauseCommand& p, const QString& reason, const QString& tag) {
    QString why = reason.trimmed();
    // The box adds its own full stop.
    while (why.endsWith(u'.'))
        why.chop(1);
    ReportError(QString::fromLatin1(p.errorCode),
                QStringLiteral("Snapquit could not ") + QString::fromLatin1(p.failed) +
                    QStringLiteral(".  ") + why,
                tag, QStringLiteral("r"));
}

// As for the commands that end the program, less the Shift key's silence for a lock.
bool asks(const PauseCommand& p, int mode) {
    if (!p.question)
        return false;
    if (mode == Prompt::Always)
        return true;
    if (!PromptOnShutdown() || platform().keyDown(VK_SHIFT))
        return false;
    return mode != Prompt::Never;
}

} // namespace

bool IsPauseCode(int code) {
    return pauseFor(code) != nullptr;
}

bool PauseAvailable(int command, const QString& tag) {
    const PauseCommand* p = pauseFor(command);
    if (!p)
        return false;
    const QString unavailable = platform().pauseUnavailable(p->what);
    if (unavailable.isEmpty())
        return true;
    report(*p, unavailable, tag);
    return false;
}

void RunPause(int command, int mode) {
    const PauseCommand* p = pauseFor(command);
    if (!p || !PauseAvailable(command, QStringLiteral("Snapquit(mod/proc)[5]")))
        return;
    if (asks(*p, mode) &&
        platform().messageBox(QString::fromLatin1(p->question), MB::Question,
                              QStringLiteral("Snapquit"), QString(), 0) != Answer::Yes)
        return;
    // A copy started only for its switch leaves the icon to the copy that holds it.
    const bool leave = IconHeldElsewhere();
    platform().pause(p->what, [p, leave](const QString& refusal) {
        if (!refusal.isEmpty())
            report(*p, refusal, QStringLiteral("Snapquit(mod/proc)[6]"));
        if (leave)
            EndProgram();
    });
}

} // namespace sq
