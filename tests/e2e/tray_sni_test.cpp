// The icon as a StatusNotifierItem: registration with the watcher (there at the start, started
// later, restarted), the item's properties and signals, the gestures, and its removal.
#include "platform/sni/clicks.h"
#include "platform/sni/types.h"
#include "tests/e2e/tray_sni_fixture.h"

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace sq::test {
namespace {

using sni::IconPixmapList;

IconPixmapList PixmapsOf(const QVariant& v) {
    return qdbus_cast<IconPixmapList>(v.value<QDBusArgument>());
}

TEST_F(TraySni, RegistersWithTheWatcherAndShowsTheRecord) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    EXPECT_TRUE(HasName(service));

    const struct {
        const char* name;
        QVariant value;
    } cases[] = {{"Category", QStringLiteral("ApplicationStatus")},
                 {"Id", QStringLiteral("snapquit")},
                 {"Title", QStringLiteral("Snapquit")},
                 {"Status", QStringLiteral("Active")},
                 {"ItemIsMenu", false},
                 {"IconName", QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(GetProperty(service, sni::Item::kItemPath, kItemInterface, c.name), c.value)
            << c.name;

    const auto tip = qdbus_cast<sni::ToolTip>(
        GetProperty(service, sni::Item::kItemPath, kItemInterface, "ToolTip")
            .value<QDBusArgument>());
    EXPECT_EQ(tip.title, QStringLiteral("Snapquit - Loading"));

    const IconPixmapList pixmaps =
        PixmapsOf(GetProperty(service, sni::Item::kItemPath, kItemInterface, "IconPixmap"));
    ASSERT_EQ(pixmaps.size(), sni::kIconSides.size());
    for (qsizetype i = 0; i < pixmaps.size(); ++i) {
        const int side = sni::kIconSides[i];
        EXPECT_EQ(pixmaps[i].width, side);
        EXPECT_EQ(pixmaps[i].height, side);
        ASSERT_EQ(pixmaps[i].bytes.size(), side * side * 4) << side;
        // ARGB in network byte order: opaque red is FF FF 00 00 in every pixel.
        const qsizetype middle = (side / 2 * side + side / 2) * 4;
        EXPECT_EQ(pixmaps[i].bytes.mid(middle, 4), QByteArray("\xff\xff\x00\x00", 4)) << side;
    }

    // Without a menu offered there is no Menu at all: hosts send ContextMenu then.
    QString error;
    EXPECT_FALSE(
        GetProperty(service, sni::Item::kItemPath, kItemInterface, "Menu", &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(TraySni, AppearsWhenTheWatcherStartsLaterAndAgainAfterItRestarts) {
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid_));
    ASSERT_TRUE(watcher_.start());
    const QString first = registeredAs(1);
    ASSERT_FALSE(first.isEmpty()) << "not registered with a watcher that started later";

    watcher_.stop();
    // Gone with the watcher: nothing would show it.
    ASSERT_TRUE(PollUntil([&] { return !HasName(first); }));
    ASSERT_TRUE(watcher_.start());
    const QString second = registeredAs(2);
    ASSERT_FALSE(second.isEmpty()) << "not registered again after the watcher came back";
    EXPECT_TRUE(HasName(second));
    EXPECT_EQ(watcher_.registrations.size(), 2);

    // The record as it is now, not as it was at the start.
    nid_.uFlags = NIF::Tip;
    SetTip(nid_, QStringLiteral("Snapquit"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid_));
    const auto tip = qdbus_cast<sni::ToolTip>(
        GetProperty(second, sni::Item::kItemPath, kItemInterface, "ToolTip")
            .value<QDBusArgument>());
    EXPECT_EQ(tip.title, QStringLiteral("Snapquit"));
}

TEST_F(TraySni, RegistersAgainAsANewItemWhenAHostRegisters) {
    const QString first = addRegistered();
    ASSERT_FALSE(first.isEmpty());
    // A host that read the watcher's list just before the item registered and listened for new
    // items just after never heard of it; the watcher tells of one item only once.
    const QDBusMessage reply = CallItem(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierHost"), {QStringLiteral("/StatusNotifierHost")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    const QString second = registeredAs(2);
    ASSERT_FALSE(second.isEmpty()) << "not registered again once a host registered";
    EXPECT_NE(second, first);
    EXPECT_TRUE(PollUntil([&] { return !HasName(first); })) << "the old item stayed on the bus";
    EXPECT_TRUE(HasName(second));
}

TEST_F(TraySni, EveryChangeIsSignalledAndFlagsStillRule) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    SignalLog log(service, sni::Item::kItemPath, kItemInterface, {"NewIcon", "NewToolTip"});
    const auto middleOf = [&] {
        const IconPixmapList p =
            PixmapsOf(GetProperty(service, sni::Item::kItemPath, kItemInterface, "IconPixmap"));
        return p.isEmpty() ? QColor() : sni::ImageOf(p.first()).pixelColor(8, 8);
    };
    const auto tipOf = [&] {
        return qdbus_cast<sni::ToolTip>(
                   GetProperty(service, sni::Item::kItemPath, kItemInterface, "ToolTip")
                       .value<QDBusArgument>())
            .title;
    };

    const struct {
        uint32_t flags;
        QColor colour;
        const char* tip;
        QStringList signalsHeard;
        QColor shownColour;
        const char* shownTip;
    } cases[] = {
        // The normal icon after loading.
        {NIF::Icon | NIF::Tip,
         Qt::blue,
         "Snapquit",
         {"NewIcon", "NewToolTip"},
         Qt::blue,
         "Snapquit"},
        // The tip alone leaves the picture, and the picture alone the tip.
        {NIF::Tip, Qt::green, "Snapquit - Loading", {"NewToolTip"}, Qt::blue, "Snapquit - Loading"},
        {NIF::Icon, Qt::green, "ignored", {"NewIcon"}, Qt::green, "Snapquit - Loading"},
        // A blink: the other picture and back.
        {NIF::Icon, Qt::yellow, "", {"NewIcon"}, Qt::yellow, "Snapquit - Loading"},
        {NIF::Icon, Qt::green, "", {"NewIcon"}, Qt::green, "Snapquit - Loading"},
    };
    for (const auto& c : cases) {
        log.clear();
        nid_.uFlags = c.flags;
        nid_.hIcon = IconHandle(Solid(c.colour));
        SetTip(nid_, QString::fromLatin1(c.tip));
        ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid_));
        // Signals leave in order: once the last one is heard, none other came before it.
        EXPECT_TRUE(PollUntil([&] { return log.names.size() >= c.signalsHeard.size(); }));
        EXPECT_EQ(log.names, c.signalsHeard) << c.tip;
        EXPECT_EQ(middleOf(), c.shownColour) << c.tip;
        EXPECT_EQ(tipOf(), QString::fromLatin1(c.shownTip));
    }
}

TEST_F(TraySni, GesturesBecomeMouseMessagesAfterTheCallIsAnswered) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    // Different buttons one after the other, each a gesture of its own: no interval joins them.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    const struct {
        const char* method;
        uint32_t message;
    } cases[] = {{"Activate", WM::LButtonUp},
                 {"ContextMenu", WM::RButtonUp},
                 {"SecondaryActivate", WM::MButtonUp},
                 {"Activate", WM::LButtonUp}};
    for (const auto& c : cases) {
        received_.clear();
        QDBusMessage call =
            QDBusMessage::createMethodCall(service, sni::Item::kItemPath, kItemInterface, c.method);
        call.setArguments({10, 20});
        QDBusPendingCall pending = HostBus().asyncCall(call, 3000);
        bool answeredFirst = false;
        // A gesture may open a menu or a message box with a loop of its own: the host's call
        // must have its answer before that, or the host waits until the box closes.
        onMessage_ = [&] {
            pending.waitForFinished();
            answeredFirst = !pending.isError();
        };
        EXPECT_TRUE(PollUntil([&] { return !received_.empty(); })) << c.method;
        onMessage_ = nullptr;
        EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, c.message}})) << c.method;
        EXPECT_TRUE(answeredFirst) << c.method;
    }
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
}

TEST_F(TraySni, DeleteTakesTheItemOffTheBus) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Delete, nid_));
    EXPECT_EQ(item(), nullptr);
    EXPECT_TRUE(PollUntil([&] { return !HasName(service); }));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Delete, nid_));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Modify, nid_));
}

TEST_F(TraySni, RemovalFromItsOwnGestureIsSafe) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    onMessage_ = [&] { EXPECT_TRUE(x11::TrayNotifyIcon(NIM::Delete, nid_)); };
    // Two calls at once: the second is answered, and tells nothing once the icon is gone.
    for (int i = 0; i < 2; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, sni::Item::kItemPath,
                                                           kItemInterface, "ContextMenu");
        call.setArguments({0, 0});
        HostBus().asyncCall(call);
    }
    EXPECT_TRUE(PollUntil([&] { return !HasName(service); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, WM::RButtonUp}}));
}

// The clicks as hosts report them, at times of a fake clock.
TEST(SniClicks, ASecondClickWithinTheIntervalIsTheDoubleClick) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    using B = sni::Button;
    const struct {
        const char* name;
        std::vector<std::pair<B, int64_t>> clicks;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"left pair", {{B::Left, 1000}, {B::Left, 1250}}, {WM::LButtonUp, WM::LButtonDblClk}},
        {"right pair", {{B::Right, 1000}, {B::Right, 1399}}, {WM::RButtonUp, WM::RButtonDblClk}},
        {"middle pair", {{B::Middle, 1000}, {B::Middle, 1100}}, {WM::MButtonUp, WM::MButtonDblClk}},
        {"too slow", {{B::Left, 1000}, {B::Left, 1400}}, {WM::LButtonUp, WM::LButtonUp}},
        {"other button after the interval",
         {{B::Left, 1000}, {B::Right, 1400}, {B::Left, 1800}},
         {WM::LButtonUp, WM::RButtonUp, WM::LButtonUp}},
        // Faster than a person clicks: nothing counts until the clicks slow down.
        {"other button between",
         {{B::Left, 1000}, {B::Right, 1100}, {B::Left, 1200}, {B::Left, 1700}},
         {WM::LButtonUp, 0, 0, WM::LButtonUp}},
        {"three",
         {{B::Left, 1000}, {B::Left, 1100}, {B::Left, 1200}, {B::Left, 1300}, {B::Left, 1800}},
         {WM::LButtonUp, WM::LButtonDblClk, 0, 0, WM::LButtonUp}},
        // A clock that went back pairs nothing.
        {"clock back", {{B::Left, 1000}, {B::Left, 900}}, {WM::LButtonUp, WM::LButtonUp}},
    };
    for (const auto& c : cases) {
        int64_t now = 0;
        sni::Clicks clicks([&] { return now; });
        std::vector<uint32_t> got;
        for (const auto& [button, at] : c.clicks) {
            now = at;
            got.push_back(clicks.click(button));
        }
        EXPECT_EQ(got, c.messages) << c.name;
    }
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
}

// The host's two Activate calls of a double click, through the bus.
TEST_F(TraySni, TwoActivateCallsWithinTheIntervalAreTheLeftDoubleClick) {
    ASSERT_TRUE(watcher_.start());
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    int64_t now = 5000;
    std::vector<uint32_t> got;
    sni::Item item([&](uint32_t m) { got.push_back(m); }, {}, sni::HostKind::Other,
                   [&] { return now; });
    ASSERT_TRUE(item.publish());
    const QString service = item.service();
    const struct {
        const char* method;
        int64_t at;
    } calls[] = {{"Activate", 5000},    {"Activate", 5300},  {"ContextMenu", 9000},
                 {"ContextMenu", 9100}, {"Activate", 20000}, {"Activate", 21000}};
    for (const auto& c : calls) {
        now = c.at;
        EXPECT_EQ(CallItem(service, sni::Item::kItemPath, kItemInterface, c.method, {0, 0}).type(),
                  QDBusMessage::ReplyMessage);
    }
    EXPECT_TRUE(PollUntil([&] { return got.size() >= std::size(calls); }));
    EXPECT_EQ(got, (std::vector<uint32_t>{WM::LButtonUp, WM::LButtonDblClk, WM::RButtonUp,
                                          WM::RButtonDblClk, WM::LButtonUp, WM::LButtonUp}));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
}

// A peer's flood of Activate calls is one double click at most, whatever its pace.
TEST_F(TraySni, AFloodOfActivateCallsIsOneGesture) {
    ASSERT_TRUE(watcher_.start());
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
    int64_t now = 5000;
    std::vector<uint32_t> got;
    sni::Item item([&](uint32_t m) { got.push_back(m); }, {}, sni::HostKind::Other,
                   [&] { return now += 3; });
    ASSERT_TRUE(item.publish());
    std::vector<QDBusPendingCall> calls;
    for (int i = 0; i < 1000; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(item.service(), sni::Item::kItemPath,
                                                           kItemInterface, "Activate");
        call.setArguments({0, 0});
        calls.push_back(HostBus().asyncCall(call, 20000));
    }
    EXPECT_TRUE(PollUntil([&] {
        return std::all_of(calls.begin(), calls.end(), [](auto& c) { return c.isFinished(); });
    }));
    for (const QDBusPendingCall& c : calls)
        ASSERT_FALSE(c.isError()) << qPrintable(c.error().message());
    // Once the clicks slow down, the next one counts again.
    now += 400;
    CallItem(item.service(), sni::Item::kItemPath, kItemInterface, "Activate", {0, 0});
    EXPECT_TRUE(PollUntil([&] { return got.size() >= 3; }));
    EXPECT_EQ(got, (std::vector<uint32_t>{WM::LButtonUp, WM::LButtonDblClk, WM::LButtonUp}));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);
}

// A menu a gesture opened runs a loop of its own until it closes. Calls that come meanwhile from
// a host are answered at once and open no second menu inside it, however many it sends.
TEST_F(TraySni, ContextMenuCallsWhileAMenuIsOpenAreAnsweredAndDropped) {
    if (QProcess::execute("/usr/bin/python3", {"-c", "import dbus"}) != 0)
        GTEST_SKIP() << "no python3-dbus";
    ASSERT_TRUE(watcher_.start());
    for (const char* burst : {"25", "1000"}) {
        SCOPED_TRACE(burst);
        int64_t now = 0;
        int told = 0, depth = 0, deepest = 0;
        QProcess host;
        QString service;
        // The menu's own loop, as QMenu::exec runs one: the host floods the item while it is
        // open, and it closes once the host is done.
        const auto menuLoop = [&] {
            QEventLoop loop;
            QObject::connect(&host, &QProcess::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DBUS_SESSION_BUS_ADDRESS", PrivateSessionBus());
            host.setProcessEnvironment(env);
            host.start("/usr/bin/python3", {QStringLiteral(SQ_SNI_HOST_SCRIPT), "flood", service,
                                            "ContextMenu", burst});
            loop.exec();
        };
        // Each call a click apart as a person makes them: only the open menu stops them.
        sni::Item item(
            [&](uint32_t) {
                ++told;
                deepest = std::max(deepest, ++depth);
                if (depth == 1)
                    menuLoop();
                --depth;
            },
            {}, sni::HostKind::Other, [&] { return now += 1000; });
        ASSERT_TRUE(item.publish());
        service = item.service();
        EXPECT_EQ(
            CallItem(service, sni::Item::kItemPath, kItemInterface, "ContextMenu", {0, 0}).type(),
            QDBusMessage::ReplyMessage);
        ASSERT_TRUE(PollUntil([&] { return told > 0 && host.state() == QProcess::NotRunning; }));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        EXPECT_EQ(host.readAllStandardOutput(), "answered\n");
        EXPECT_EQ(deepest, 1);
        EXPECT_EQ(told, 1);
    }
}

// Hosts that show a tooltip's description learn of the armed command there; the title, which
// is the record's tip, stays. Also given to an item made later.
TEST_F(TraySni, TheArmedCommandIsTheTooltipsDescription) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    SignalLog log(service, sni::Item::kItemPath, kItemInterface, {"NewToolTip"});
    const auto tipOf = [&](const QString& item) {
        return qdbus_cast<sni::ToolTip>(
            GetProperty(item, sni::Item::kItemPath, kItemInterface, "ToolTip")
                .value<QDBusArgument>());
    };
    x11::TraySetStatus(QStringLiteral("Your system will be shut down at 22:00."));
    EXPECT_TRUE(PollUntil([&] { return log.names.size() >= 1; }));
    EXPECT_EQ(tipOf(service).title, QStringLiteral("Snapquit - Loading"));
    EXPECT_EQ(tipOf(service).description,
              QStringLiteral("Your system will be shut down at 22:00."));

    watcher_.stop();
    ASSERT_TRUE(PollUntil([&] { return !HasName(service); }));
    ASSERT_TRUE(watcher_.start());
    const QString again = registeredAs(2);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(tipOf(again).description, QStringLiteral("Your system will be shut down at 22:00."));
    x11::TraySetStatus(QString());
    EXPECT_TRUE(PollUntil([&] { return tipOf(again).description.isEmpty(); }));
    EXPECT_EQ(tipOf(again).title, QStringLiteral("Snapquit - Loading"));
}

} // namespace
} // namespace sq::test
