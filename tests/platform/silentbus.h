// A bus that never answers: a Unix socket that takes every connection and reads what comes,
// and never writes a byte back.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <thread>

namespace sq::test {

class SilentBus {
public:
    SilentBus();
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    bool started() const { return listen_ >= 0; }
    QString address() const { return QStringLiteral("unix:path=") + path_; }

private:
    void serve();
    QTemporaryDir dir_;
    QString path_;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace sq::test
