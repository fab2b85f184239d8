// Suspend and hibernate through logind, asked first whether the system can; locking through our
// own logind session, else the desktop's screen saver on the session bus.
#pragma once

#include "platform/platform.h"

#include <QDBusConnection>
#include <QString>

#include <functional>

namespace sq {

// CanSuspend / CanHibernate within timeoutMs: why not in plain words for "na" and "no"; "" for
// "yes", "challenge" (polkit will ask) and for no answer at all (the request then says why).
// A lock is always available.
QString PauseUnavailableOn(const QDBusConnection& system, Pause what, int timeoutMs);

// Makes the request without waiting on the user: polkit may ask for a password first, so the
// answer comes to done later, from the event loop ("" accepted, else why not). The session id
// is the one to lock where logind finds none for us ($XDG_SESSION_ID).
void PauseOn(const QDBusConnection& system, const QDBusConnection& session, Pause what,
             const QString& sessionId, std::function<void(const QString& refusal)> done);

} // namespace sq
