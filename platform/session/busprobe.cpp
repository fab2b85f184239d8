/*
 * Finds out whether a D-Bus bus answers by speaking the start of the protocol over a raw socket,
 * and steers this process and its children by the verdict. ProbeBus walks the address list,
 * probeOne turns an entry into socket targets, and connectTo and converse try them, so a result
 * passes from Talk to Tried to BusAnswer. One Deadline is handed down the whole chain, and each
 * poll spends from that budget. KeepOffSilentSessionBus stores the real address in original()
 * before it overwrites the variable, and ChildEnvironment puts it back for children. KeptBus
 * probes the same way before QtDBus may connect.
 */
#include "platform/session/busprobe.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sq {

namespace {

using Clock = std::chrono::steady_clock;

// Fails at once: connect() on a file that is no socket is refused.
constexpr const char* kNowhere = "unix:path=/dev/null";

// The session bus variable as it was before this process replaced it. The flag set keeps a
// variable that was absent apart from one that was present but empty, since address is empty in
// both cases.
struct Original {
    bool replaced = false;
    bool set = false;
    QByteArray address;
};
Original& original() {
    static Original o;
    return o;
}

// A fixed end on the steady clock, so a change of the system time neither stretches nor cuts it.
// With 2000 ms at the start and 1500 ms spent connecting, the talk that follows has 500 ms left.
class Deadline {
public:
    explicit Deadline(int ms) : end_(Clock::now() + std::chrono::milliseconds(ms)) {}
    int left() const {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        // Clamped at zero because poll() takes a negative timeout as no timeout and would wait
        // without end.
        return ms > 0 ? int(ms) : 0;
    }

private:
    Clock::time_point end_;
};

// Owns the descriptor, so each way out of probeOne's loop closes it. It may hold -1 from a failed
// socket(), which the destructor skips; copying is deleted because two owners would close the same
// number twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool waitFor(int fd, short events, const Deadline& deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, deadline.left());
        // An error or a hang-up on the descriptor also counts as ready: the caller's next call on
        // the socket then reports what happened.
        if (n > 0)
            return true;
        // A signal only restarts the wait, and left() is asked again, so repeated signals cannot
        // extend the deadline.
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Non-blocking connect within the deadline; false when nothing takes the connection.
bool connectTo(int fd, const sockaddr* addr, socklen_t len, const Deadline& deadline) {
    if (::connect(fd, addr, len) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EAGAIN)
        return false;
    if (!waitFor(fd, POLLOUT, deadline))
        return false;
    // Writable only means that the attempt is over. SO_ERROR tells how it ended: 0 for connected,
    // otherwise the error connect() would have given.
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

enum class Talk { Answers, Silent, Closed };

bool sendAll(int fd, const QByteArray& bytes, const Deadline& deadline) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a peer that has closed into an EPIPE error; without it SIGPIPE would
        // end the process by default.
        const ssize_t n =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            // The kernel may take only part of the bytes; the next round sends from where this one
            // stopped.
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads what the bus says until a line ends (auth) or any byte came (after BEGIN).
Talk hear(int fd, const Deadline& deadline, bool wholeLine, QByteArray& heard) {
    for (;;) {
        // Tested before waiting and again after each read, because a line may come in pieces: "OK
        // 12" alone is not enough while wholeLine is set. The caller must pass heard empty, or old
        // bytes count as an answer.
        if (!heard.isEmpty() && (!wholeLine || heard.contains("\r\n")))
            return Talk::Answers;
        if (!waitFor(fd, POLLIN, deadline))
            return Talk::Silent;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0)
            heard.append(buffer, n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return Talk::Closed;
    }
}

// Least significant byte first whatever the host's byte order, to match the 'l' that opens the
// message: 1 becomes 01 00 00 00.
void appendU32(QByteArray& m, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        m.append(char((v >> (8 * i)) & 0xff));
}
// Alignment is counted from the start of the message, so m must hold the message from its first
// byte. A size of 46 padded to 8 becomes 48, and 48 stays as it is.
void pad(QByteArray& m, int to) {
    while (m.size() % to)
        m.append('\0');
}

// org.freedesktop.DBus.Hello, little-endian, serial 1, no body.
QByteArray helloMessage() {
    QByteArray m;
    // Little-endian, method call, no flags (so a reply is expected), protocol version 1. The
    // length is given because the text contains a NUL, where a plain C string would end.
    m.append("l\x01\x00\x01", 4);
    appendU32(m, 0); // body length
    appendU32(m, 1); // serial
    appendU32(m, 0); // header fields' length, filled in below
    // The fixed part is 16 bytes long, so the fields start on an 8-byte boundary and their length
    // sits at offset 12.
    const qsizetype start = m.size();
    // One header field: the code, a variant signature of length 1 with its NUL, then the string
    // with its length and NUL. Each field starts on an 8-byte boundary, which also puts the
    // string's length on the 4-byte boundary it needs.
    const auto field = [&m](char code, char type, const QByteArray& value) {
        pad(m, 8);
        m.append(code);
        m.append('\x01');
        m.append(type);
        m.append('\0');
        appendU32(m, uint32_t(value.size()));
        m.append(value);
        m.append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    // Taken before the last padding, which the protocol does not count here: the fields end at
    // offset 126, so the length is 110, while the whole message is padded to 128.
    const auto length = uint32_t(m.size() - start);
    for (int i = 0; i < 4; ++i)
        m[12 + i] = char((length >> (8 * i)) & 0xff);
    pad(m, 8);
    return m;
}

// The bus's side of a connection: authentication (EXTERNAL), then Hello.
Talk converse(int fd, const Deadline& deadline) {
    // EXTERNAL wants the decimal user id as hex of its ASCII digits: uid 1000 is sent as 31303030.
    const QByteArray uid = QByteArray::number(uint(::getuid())).toHex();
    // The protocol requires a NUL byte before the first command. The explicit 15 keeps it, as the
    // literal would otherwise be read as an empty string.
    if (!sendAll(fd, QByteArray("\0AUTH EXTERNAL ", 15) + uid + "\r\n", deadline))
        return Talk::Closed;
    QByteArray heard;
    const Talk auth = hear(fd, deadline, true, heard);
    // A bus that refuses EXTERNAL still talks: libdbus tries its other mechanisms.
    if (auth != Talk::Answers || !heard.startsWith("OK "))
        return auth;
    if (!sendAll(fd, "BEGIN\r\n" + helloMessage(), deadline))
        return Talk::Closed;
    // The OK line is still in heard; left there, it would pass for the reply to Hello without
    // anything being read.
    heard.clear();
    return hear(fd, deadline, false, heard);
}

QByteArray unescape(const QString& value) {
    return QByteArray::fromPercentEncoding(value.toUtf8());
}

enum class Tried { Answers, Silent, NoConnection, CannotProbe };

// Tries one entry of the list, such as unix:path=/run/user/1000/bus. A name that resolves to
// several addresses gives several targets, and the first that answers or stays silent decides.
Tried probeOne(const QString& entry, const Deadline& deadline) {
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0)
        return Tried::CannotProbe;
    const QString method = entry.left(colon);
    QHash<QString, QByteArray> keys;
    for (const QString& pair : entry.mid(colon + 1).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0)
            keys.insert(pair.left(eq), unescape(pair.mid(eq + 1)));
    }
    std::vector<std::pair<sockaddr_storage, socklen_t>> targets;
    int family = AF_UNIX;
    if (method == QLatin1String("unix")) {
        const bool abstract = keys.contains(QStringLiteral("abstract"));
        const QByteArray path =
            abstract ? keys.value(QStringLiteral("abstract")) : keys.value(QStringLiteral("path"));
        sockaddr_un un{};
        // The one extra byte is the NUL, which ends a path or leads an abstract name, so the same
        // limit fits both.
        if (path.isEmpty() || size_t(path.size()) + 1 > sizeof un.sun_path)
            return Tried::CannotProbe;
        un.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0; // an abstract name starts with a NUL
        std::memcpy(un.sun_path + offset, path.constData(), size_t(path.size()));
        sockaddr_storage storage{};
        std::memcpy(&storage, &un, sizeof un);
        // The length must be exact for an abstract name, where trailing bytes would be part of the
        // name. A path counts its closing NUL instead.
        const auto len = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) +
                                   (abstract ? 0 : 1));
        targets.emplace_back(storage, len);
    } else if (method == QLatin1String("tcp")) {
        const QByteArray host = keys.value(QStringLiteral("host"), "localhost");
        const QByteArray port = keys.value(QStringLiteral("port"));
        const QByteArray fam = keys.value(QStringLiteral("family"));
        addrinfo hints{};
        hints.ai_family = fam == "ipv4" ? AF_INET : fam == "ipv6" ? AF_INET6 : AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (port.isEmpty() ||
            ::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
            return Tried::NoConnection;
        for (addrinfo* a = found; a; a = a->ai_next) {
            // Copied out because freeaddrinfo() below releases the whole result list.
            sockaddr_storage storage{};
            std::memcpy(&storage, a->ai_addr, a->ai_addrlen);
            targets.emplace_back(storage, a->ai_addrlen);
        }
        ::freeaddrinfo(found);
        // Marks that each target brings its own family, since one host can resolve to both IPv4
        // and IPv6.
        family = AF_UNSPEC;
    } else {
        return Tried::CannotProbe;
    }
    for (const auto& [storage, len] : targets) {
        const int f = family == AF_UNIX ? AF_UNIX : storage.ss_family;
        Socket s(::socket(f, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (s.fd() < 0 ||
            !connectTo(s.fd(), reinterpret_cast<const sockaddr*>(&storage), len, deadline))
            continue;
        switch (converse(s.fd(), deadline)) {
        case Talk::Answers:
            return Tried::Answers;
        case Talk::Silent:
            return Tried::Silent;
        case Talk::Closed:
            // This continues the loop over targets, not the switch: a peer that hangs up counts as
            // no connection, and the next address gets its turn.
            continue;
        }
    }
    return Tried::NoConnection;
}

} // namespace

// Only an entry that takes no connection leads on to the next one. Silent and Unknown end the
// search too, even if a later entry would answer. An address without entries is Unreachable.
BusAnswer ProbeBus(const QString& address, int deadlineMs) {
    const Deadline deadline(deadlineMs);
    for (const QString& entry : address.split(u';', Qt::SkipEmptyParts)) {
        switch (probeOne(entry, deadline)) {
        case Tried::Answers:
            return BusAnswer::Answers;
        case Tried::Silent:
            return BusAnswer::Silent;
        case Tried::CannotProbe:
            return BusAnswer::Unknown;
        case Tried::NoConnection:
            break;
        }
    }
    return BusAnswer::Unreachable;
}

QString SessionBusAddress() {
    const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!given.isEmpty())
        return given;
    // What libdbus looks for before it would autolaunch a bus.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    const QString bus = QDir(runtime).filePath(QStringLiteral("bus"));
    if (!QFileInfo::exists(bus))
        return QString();
    // Encoding keeps a comma or semicolon in the folder's name from splitting the address:
    // /run/a,b/bus becomes /run/a%2Cb/bus. The result is plain ASCII, so Latin-1 loses nothing.
    return QStringLiteral("unix:path=") +
           QString::fromLatin1(QFile::encodeName(bus).toPercentEncoding("/"));
}

QString SystemBusAddress() {
    const QString given = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return given.isEmpty() ? QStringLiteral("unix:path=/run/dbus/system_bus_socket") : given;
}

bool KeepOffSilentSessionBus(int deadlineMs) {
    const QString address = SessionBusAddress();
    // Unreachable and Unknown leave the variable alone. A second call after a replacement probes
    // kNowhere, finds it Unreachable and returns here, so the saved original is not overwritten.
    if (address.isEmpty() || ProbeBus(address, deadlineMs) != BusAnswer::Silent)
        return true;
    Original& o = original();
    o.replaced = true;
    o.set = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    o.address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNowhere);
    // Named as the program that asked: snapquit, or sq5dll before its box.
    std::fprintf(stderr, "%s: the session bus (%s) does not answer; going on without it\n",
                 program_invocation_short_name, address.toLocal8Bit().constData());
    return false;
}

QProcessEnvironment ChildEnvironment() {
    // This reads the environment as it is now, including a replaced address, which is why the
    // original has to be put back or the variable removed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Original& o = original();
    if (o.replaced) {
        if (o.set)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QString::fromLocal8Bit(o.address));
        else
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }
    return env;
}

QDBusConnection KeptBus(const QString& address, const QString& kind) {
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    const QString name = QStringLiteral("snapquit-kept-%1-%2").arg(kind).arg(qHash(address));
    // Looks up a connection already registered under this name; when there is none, the object is
    // simply not connected.
    QDBusConnection kept(name);
    if (kept.isConnected())
        return kept;
    const BusAnswer answer = ProbeBus(address, 2000);
    // Unknown goes through to QtDBus, since the probe could not judge that kind of address.
    if (answer != BusAnswer::Answers && answer != BusAnswer::Unknown)
        return QDBusConnection(QString());
    return QDBusConnection::connectToBus(address, name);
}

} // namespace sq
