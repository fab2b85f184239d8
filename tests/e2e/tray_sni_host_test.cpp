// What differs per host: GNOME Shell's extension (one Activate per double click, and no icon
// for an item without a Menu), the activation token hosts give before a click, and the Ayatana
// name of the middle click.
#include "platform/sni/activation.h"
#include "platform/sni/hostkind.h"
#include "tests/e2e/tray_sni_fixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>

namespace sq::test {
namespace {

TEST(SniHost, GnomeShellAndPlasmaAreToldApart) {
    EXPECT_EQ(sni::HostKindOfProcess(QStringLiteral("gnome-shell")), sni::HostKind::GnomeShell);
    EXPECT_EQ(sni::HostKindOfProcess(QStringLiteral("kded5")), sni::HostKind::Plasma);
    EXPECT_EQ(sni::HostKindOfProcess(QStringLiteral("plasmashell")), sni::HostKind::Plasma);
    for (const char* other : {"lxqt-panel", "waybar", "xfce4-panel", "", "gnome-shel"})
        EXPECT_EQ(sni::HostKindOfProcess(QString::fromLatin1(other)), sni::HostKind::Other)
            << other;
    EXPECT_EQ(sni::ProcessName(0), QString());
    EXPECT_EQ(sni::ProcessName(uint32_t(QCoreApplication::applicationPid())),
              QStringLiteral("tray_sni_test").left(15));
}

// Each row: the host, whether a popup menu is offered, whether the item has a Menu, and the
// messages of Activate, Activate, XAyatanaSecondaryActivate, each a second after the last.
TEST_F(TraySni, GnomeShellGetsAMenuAlwaysAndItsActivateIsTheDoubleClick) {
    ASSERT_TRUE(watcher_.start());
    QMenu menu;
    menu.addAction(QStringLiteral("Close"));
    const struct {
        const char* name;
        sni::HostKind host;
        bool offered;
        bool hasMenu;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"gnome, menu",
         sni::HostKind::GnomeShell,
         true,
         true,
         {WM::LButtonDblClk, WM::LButtonDblClk, WM::MButtonUp}},
        {"gnome, other binding",
         sni::HostKind::GnomeShell,
         false,
         true,
         {WM::LButtonDblClk, WM::LButtonDblClk, WM::MButtonUp}},
        {"other, menu",
         sni::HostKind::Other,
         true,
         true,
         {WM::LButtonUp, WM::LButtonUp, WM::MButtonUp}},
        {"other, other binding",
         sni::HostKind::Other,
         false,
         false,
         {WM::LButtonUp, WM::LButtonUp, WM::MButtonUp}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> got;
        sni::TrayMenu trayMenu;
        if (c.offered) {
            trayMenu.menu = &menu;
            trayMenu.run = [](QAction*) {};
        }
        // A second apart: each call is a click of its own, never the second of a pair.
        int64_t now = 0;
        sni::Item item([&](uint32_t m) { got.push_back(m); }, trayMenu, c.host,
                       [&] { return now += 1000; });
        ASSERT_TRUE(item.publish()) << c.name;
        const QString service = item.service();
        QString error;
        const QVariant path =
            GetProperty(service, sni::Item::kItemPath, kItemInterface, "Menu", &error);
        EXPECT_EQ(path.isValid(), c.hasMenu) << c.name;
        EXPECT_EQ(item.menuOffered(), c.offered) << c.name;
        for (const char* method : {"Activate", "Activate"})
            EXPECT_EQ(
                CallItem(service, sni::Item::kItemPath, kItemInterface, method, {1, 2}).type(),
                QDBusMessage::ReplyMessage)
                << c.name;
        EXPECT_EQ(CallItem(service, sni::Item::kItemPath, kItemInterface,
                           "XAyatanaSecondaryActivate", {uint(7)})
                      .type(),
                  QDBusMessage::ReplyMessage)
            << c.name;
        EXPECT_TRUE(PollUntil([&] { return got.size() >= 3; })) << c.name;
        EXPECT_EQ(got, c.messages) << c.name;
    }
}

// The token given before a click is in the environment while the click is served (windows
// activate with it, started programs inherit it), used once, and gone afterwards.
TEST_F(TraySni, TheActivationTokenServesTheNextClickOnly) {
    ASSERT_TRUE(watcher_.start());
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qputenv("DESKTOP_STARTUP_ID", "from-the-launcher");
    std::vector<QByteArray> seen;
    int64_t now = 0;
    sni::Item item(
        [&](uint32_t) {
            seen.push_back(qgetenv("XDG_ACTIVATION_TOKEN") + "|" + qgetenv("DESKTOP_STARTUP_ID"));
        },
        {}, sni::HostKind::Other, [&] { return now += 1000; });
    ASSERT_TRUE(item.publish());
    const QString service = item.service();
    EXPECT_EQ(CallItem(service, sni::Item::kItemPath, kItemInterface, "ProvideXdgActivationToken",
                       {QStringLiteral("token-1")})
                  .type(),
              QDBusMessage::ReplyMessage);
    for (const char* method : {"ContextMenu", "SecondaryActivate"})
        CallItem(service, sni::Item::kItemPath, kItemInterface, method, {0, 0});
    EXPECT_TRUE(PollUntil([&] { return seen.size() >= 2; }));
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    EXPECT_EQ(seen,
              (std::vector<QByteArray>{wayland ? "token-1|from-the-launcher" : "token-1|token-1",
                                       "|from-the-launcher"}));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    EXPECT_EQ(qgetenv("DESKTOP_STARTUP_ID"), "from-the-launcher");
    qunsetenv("DESKTOP_STARTUP_ID");
}

// GNOME Shell and Plasma get the pictures by name from a folder of ours, each written once, so a
// blink sends them a name; other hosts get the pictures themselves.
TEST_F(TraySni, PicturesAreOfferedByNameToGnomeShellAndPlasmaOnly) {
    ASSERT_TRUE(watcher_.start());
    for (const sni::HostKind host :
         {sni::HostKind::GnomeShell, sni::HostKind::Plasma, sni::HostKind::Other}) {
        const bool named = host != sni::HostKind::Other;
        sni::Item item([](uint32_t) {}, {}, host);
        ASSERT_TRUE(item.publish());
        const QString service = item.service();
        const auto name = [&] {
            return GetProperty(service, sni::Item::kItemPath, kItemInterface, "IconName")
                .toString();
        };
        const auto pictures = [&] {
            return qdbus_cast<sni::IconPixmapList>(
                       GetProperty(service, sni::Item::kItemPath, kItemInterface, "IconPixmap")
                           .value<QDBusArgument>())
                .size();
        };
        item.setIcon(Solid(Qt::red));
        const QString red = name();
        EXPECT_EQ(red.isEmpty(), !named);
        EXPECT_EQ(pictures() == 0, named);
        if (!named)
            continue;
        const QDir theme(
            GetProperty(service, sni::Item::kItemPath, kItemInterface, "IconThemePath").toString());
        ASSERT_TRUE(theme.exists());
        EXPECT_EQ(theme.dirName(), QStringLiteral("icons"));
        EXPECT_TRUE(QImage(theme.filePath(red + QStringLiteral(".png"))).pixelColor(8, 8) ==
                    QColor(Qt::red));
        item.setIcon(Solid(Qt::blue));
        const QString blue = name();
        EXPECT_NE(blue, red);
        const QStringList written = theme.entryList(QDir::Files);
        item.setIcon(Solid(Qt::red));
        EXPECT_EQ(name(), red);
        EXPECT_EQ(theme.entryList(QDir::Files), written) << "a picture written twice";
    }
}

} // namespace
} // namespace sq::test
