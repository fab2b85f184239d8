// Private D-Bus buses and python-dbusmock services on them, for the log-off tests.
#pragma once

#include "tests/platform/helpers.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sq::test {

// A dbus-daemon of our own, with no service activation.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool started() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    // A connection of the test's own, to watch and drive the mocks.
    QDBusConnection connection() const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString name_;
};

// One mocked service: its main object at path with interface, methods added by the test.
class MockService {
public:
    // template_ non-empty: python-dbusmock's template (e.g. "logind") on the system bus.
    MockService(const PrivateBus& bus, const QString& service, const QString& path,
                const QString& interface, const QString& templateName = QString());
    ~MockService();
    bool started() const { return started_; }

    // code is Python run for each call, as python-dbusmock's AddMethod takes it.
    bool addMethod(const QString& interface, const QString& method, const QString& inSig,
                   const QString& outSig = QString(), const QString& code = QString());
    // A method that refuses with a D-Bus error.
    bool addRefusingMethod(const QString& interface, const QString& method, const QString& inSig);
    // A call of the mock's own interface (AddSession of the logind template, ...).
    bool mockCall(const QString& method, const QVariantList& args);
    // The arguments of each call of method so far.
    std::vector<QVariantList> calls(const QString& method) const;

private:
    const PrivateBus& bus_;
    QString service_;
    QString path_;
    QProcess process_;
    bool started_ = false;
};

// A session bus and a system bus of the test's own, named by the environment as a desktop
// session would (the platform reads them at each call), with logind on the system bus and
// session "7" as the caller's.
class LogindBuses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session_.started() && system_.started()) << "dbus-daemon did not start";
        env_.set("DBUS_SESSION_BUS_ADDRESS", session_.address());
        env_.set("DBUS_SYSTEM_BUS_ADDRESS", system_.address());
        env_.set("XDG_SESSION_ID", QStringLiteral("7"));
        logind_ = std::make_unique<MockService>(system_, "org.freedesktop.login1",
                                                "/org/freedesktop/login1",
                                                "org.freedesktop.login1.Manager", "logind");
        ASSERT_TRUE(logind_->started());
    }

    PrivateBus session_;
    PrivateBus system_;
    ScopedEnv env_;
    std::unique_ptr<MockService> logind_;
};

} // namespace sq::test
