// Our one desktop notification (org.freedesktop.Notifications) with a "Cancel" action: each
// new text replaces the one shown. Where no notification server runs nothing is shown, nothing
// is started for it, and nothing is said.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace sq {

class Notifier : public QObject {
    Q_OBJECT
public:
    explicit Notifier(const QDBusConnection& session);

    void show(const QString& summary, const QString& body, std::function<void()> cancel);
    void withdraw();

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    struct Text {
        QString summary;
        QString body;
    };
    void send(const Text& text);

    QDBusConnection bus_;
    uint id_ = 0;                // the server's id of ours; 0: none shown
    bool waiting_ = false;       // a Notify is on its way: its id is not known yet
    std::optional<Text> queued_; // the newest text asked for meanwhile
    bool withdrawQueued_ = false;
    std::function<void()> cancel_;
};

} // namespace sq
