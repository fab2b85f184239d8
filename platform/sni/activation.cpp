/*
 * Lends a startup token to the process environment for the life of a scope object. The constructor
 * records each variable's earlier state before overwriting it, and the destructor puts back just
 * those it took.
 */
#include "platform/sni/activation.h"

#include <QtGlobal>

namespace sq::sni {

StartupTokenScope::StartupTokenScope(const QString& token) {
    if (token.isEmpty())
        return;
    put(activation_, token);
    // X11 programs take the startup notification id instead.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        put(startup_, token);
}

StartupTokenScope::~StartupTokenScope() {
    restore(activation_);
    restore(startup_);
}

void StartupTokenScope::put(Saved& saved, const QString& token) {
    saved.taken = true;
    // Kept apart from the value: a variable that was set but empty must come back empty, not
    // vanish.
    saved.set = qEnvironmentVariableIsSet(saved.name);
    saved.value = qgetenv(saved.name);
    qputenv(saved.name, token.toUtf8());
}

void StartupTokenScope::restore(const Saved& saved) {
    if (!saved.taken)
        return;
    if (saved.set)
        qputenv(saved.name, saved.value);
    else
        qunsetenv(saved.name);
}

} // namespace sq::sni
