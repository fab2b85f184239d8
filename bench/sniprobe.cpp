// sqbench-sni: the start of a program on a StatusNotifierItem host, timed from outside it.
//
//   sqbench-sni register PROGRAM [ARGS...]
//       Becomes PROGRAM (same PID, so the caller's $! is the program) after leaving a fake
//       org.kde.StatusNotifierWatcher behind on the session bus. The watcher prints "MS SERVICE"
//       once an item registers: the milliseconds from just before the exec to the call. It stays
//       while the item's service lives (the program sees its host), then ends.
//
// Gives up after a deadline and says why on stderr.
#include "bench/probe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::kDeadlineMs;
using bench::nowMs;

} // namespace

class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    double t0 = 0;
    QStringList items() const { return items_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service) {
        if (!items_.isEmpty())
            return;
        std::printf("%.3f %s\n", nowMs() - t0, qPrintable(service));
        std::fflush(stdout);
        items_.append(service);
        auto* gone = new QDBusServiceWatcher(service, QDBusConnection::sessionBus(),
                                             QDBusServiceWatcher::WatchForUnregistration, this);
        connect(gone, &QDBusServiceWatcher::serviceUnregistered, qApp, &QCoreApplication::quit);
    }
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString&) {}

private:
    QStringList items_;
};

namespace {

// The watcher's side: ready on the bus, then told when the clock started.
int watch(int ready, int start) {
    int argc = 1;
    char name[] = "sqbench-sni";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Watcher watcher;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "sqbench-sni: no session bus\n");
        return 1;
    }
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportScriptableContents |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "sqbench-sni: cannot be the watcher (another holds the name?) %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    const char one = 1;
    if (write(ready, &one, 1) != 1)
        return 1;
    close(ready);
    if (read(start, &watcher.t0, sizeof watcher.t0) != sizeof watcher.t0)
        return 1;
    QTimer::singleShot(kDeadlineMs, &app, [&] {
        if (watcher.items().isEmpty()) {
            std::fprintf(stderr, "sqbench-sni: no item registered within %d ms\n", kDeadlineMs);
            app.exit(1);
        }
    });
    return app.exec();
}

int registerProgram(char** argv) {
    int ready[2];
    int start[2];
    if (pipe(ready) != 0 || pipe(start) != 0)
        return 1;
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // The watcher leaves the program's family, so nobody has to reap it.
        if (fork() != 0)
            _exit(0);
        close(ready[0]);
        close(start[1]);
        _exit(watch(ready[1], start[0]));
    }
    waitpid(child, nullptr, 0);
    close(ready[1]);
    close(start[0]);
    char one = 0;
    if (read(ready[0], &one, 1) != 1) {
        std::fprintf(stderr, "sqbench-sni: the watcher did not start\n");
        return 1;
    }
    close(ready[0]);
    const double t0 = nowMs();
    if (write(start[1], &t0, sizeof t0) != sizeof t0)
        return 1;
    close(start[1]);
    execv(argv[0], argv);
    std::fprintf(stderr, "sqbench-sni: cannot start %s: %s\n", argv[0], std::strerror(errno));
    return 127;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "register") == 0)
        return registerProgram(argv + 2);
    std::fprintf(stderr, "usage: sqbench-sni register PROGRAM [ARGS...]\n");
    return 2;
}

#include "sniprobe.moc"
