// The activation token a host gives before a click (ProvideXdgActivationToken): what the click
// opens takes the focus with it on Wayland, and programs started from it get it as desktop
// entries expect (XDG_ACTIVATION_TOKEN, DESKTOP_STARTUP_ID).
#pragma once

#include <QByteArray>
#include <QString>

namespace sq::sni {

// While it lives, XDG_ACTIVATION_TOKEN (and DESKTOP_STARTUP_ID outside Wayland) hold the token
// in the environment: Qt's Wayland windows activate with it, and started programs inherit it.
// Afterwards the environment is as it was. An empty token changes nothing.
class StartupTokenScope {
public:
    explicit StartupTokenScope(const QString& token);
    ~StartupTokenScope();
    StartupTokenScope(const StartupTokenScope&) = delete;
    StartupTokenScope& operator=(const StartupTokenScope&) = delete;

private:
    struct Saved {
        const char* name;
        bool taken = false; // the scope put the token there
        bool set = false;
        QByteArray value;
    };
    void put(Saved& saved, const QString& token);
    static void restore(const Saved& saved);

    Saved activation_{"XDG_ACTIVATION_TOKEN", false, false, {}};
    Saved startup_{"DESKTOP_STARTUP_ID", false, false, {}};
};

} // namespace sq::sni
