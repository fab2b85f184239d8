/*
 * Takes connections on a Unix socket and swallows their bytes, so that a client connects and then
 * waits in vain. The constructor prepares a stop pipe and the socket, then hands both to a thread
 * running serve(). The destructor wakes that thread through the pipe and joins it before closing
 * what it uses.
 */
#include "tests/platform/silentbus.h"

#include <QFile>

#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sq::test {

SilentBus::SilentBus() : path_(dir_.filePath(QStringLiteral("silent-bus"))) {
    const QByteArray native = QFile::encodeName(path_);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    // The name must be shorter than the field, leaving room for the final zero.
    if (size_t(native.size()) >= sizeof un.sun_path || ::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    std::memcpy(un.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&un), sizeof un) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return;
    }
    // Set only once listening works, so started() stays false after an early return.
    listen_ = fd;
    thread_ = std::thread([this] { serve(); });
}

SilentBus::~SilentBus() {
    if (thread_.joinable()) {
        [[maybe_unused]] const ssize_t n = ::write(stop_[1], "x", 1);
        thread_.join();
    }
    for (int fd : {listen_, stop_[0], stop_[1]})
        if (fd >= 0)
            ::close(fd);
}

void SilentBus::serve() {
    // Slot 0 is the stop pipe and slot 1 the listener; clients follow from 2.
    std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                fds.push_back({client, POLLIN, 0});
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            char buffer[4096];
            // Kept open after the client has gone too: a closed socket would answer something.
            if ((fds[i].revents & POLLIN) && ::read(fds[i].fd, buffer, sizeof buffer) <= 0)
                fds[i].events = 0;
        }
    }
    for (size_t i = 2; i < fds.size(); ++i)
        ::close(fds[i].fd);
}

} // namespace sq::test
