// The tray icon docked in a real XEmbed tray (trayer under Xvfb, started by tray_x11_test.sh):
// the window the tray gets, its name and picture, the record's flags, refusals, and the mouse
// messages that real button presses give.
#include "platform/handles.h"
#include "platform/platform.h"
#include "platform/x11/tray.h"
#include "tests/e2e/x11probe.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sq {
namespace {

constexpr int Deadline = 20000; // ms

QIcon Solid(QColor colour, int side) {
    QPixmap p(side, side);
    p.fill(colour);
    return QIcon(p);
}

// A small disc on a see-through square: what shows around it is the tray's own background.
QIcon Disc(QColor colour) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRect(8, 8, 16, 16));
    return QIcon(p);
}

QImage Shot(uint32_t window) {
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage();
}

QColor PixelOf(uint32_t window, int x, int y) {
    return Shot(window).pixelColor(x, y);
}

void Xdotool(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

struct Message {
    uint32_t message, wParam, lParam;
    bool operator==(const Message& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

std::ostream& operator<<(std::ostream& os, const Message& m) {
    return os << std::hex << "(0x" << m.message << ", " << std::dec << m.wParam << ", 0x"
              << std::hex << m.lParam << ")" << std::dec;
}

class TrayX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        hWnd_ = RegisterWindow([this](uint32_t m, uint32_t w, uint32_t l) {
            received_.push_back({m, w, l});
        });
    }

    void TearDown() override {
        for (const NotifyIconData& nid : added_)
            x11::TrayNotifyIcon(NIM::Delete, nid);
        UnregisterWindow(hWnd_);
        // Let the removed windows go before the next case looks for its own.
        EXPECT_TRUE(QTest::qWaitFor([] { return IconWindows().empty(); }, Deadline));
    }

    NotifyIconData Record(uint32_t uID, const QString& tip, const QIcon& icon) const {
        NotifyIconData nid;
        nid.cbSize = sizeof nid;
        nid.hWnd = hWnd_;
        nid.uID = uID;
        nid.uFlags = NIF::Message | NIF::Icon | NIF::Tip;
        nid.uCallbackMessage = WM::MouseMove;
        nid.hIcon = IconHandle(icon);
        SetTip(nid, tip);
        return nid;
    }

    // Adds the record's icon and waits until the tray shows it, named by its tip.
    std::optional<XWindow> AddDocked(const NotifyIconData& nid) {
        EXPECT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid));
        added_.push_back(nid);
        const QString tip = TipOf(nid);
        if (!QTest::qWaitFor([&] { return Docked(tip); }, Deadline))
            ADD_FAILURE() << "not docked at 22 x 22 or more: " << tip.toStdString();
        return DockedIcon(tip);
    }

    bool WaitForMessages(size_t n, int ms = Deadline) {
        return QTest::qWaitFor([&] { return received_.size() >= n; }, ms);
    }

    uint32_t hWnd_ = 0;
    std::vector<NotifyIconData> added_;
    std::vector<Message> received_;
};

// Puts the pointer on the icon, again until the server has it over the icon's own window (a tray
// may still be placing a fresh icon), then clicks there.
void ClickOn(const XWindow& w, const QStringList& click) {
    const QStringList move = {"mousemove", "--window", QString::number(w.id), "11", "11"};
    const bool over = QTest::qWaitFor(
        [&] {
            QProcess::execute(QStringLiteral("xdotool"), move);
            return WindowUnderPointer() == w.id;
        },
        Deadline);
    ASSERT_TRUE(over) << "the pointer never got over the icon";
    Xdotool(click);
}

TEST_F(TrayX11, AddDocksAWindowNamedByTheTipAndPaintsTheIconToFillIt) {
    // Only a 16-pixel picture: the tray's 22 pixels are filled all the same.
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit - Loading"), Solid(Qt::red, 16)));
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return PixelOf(w->id, w->width / 2, w->height / 2) == Qt::red; }, Deadline));
    const QImage shot = Shot(w->id);
    for (QPoint p : {QPoint(1, 1), QPoint(w->width - 2, 1), QPoint(1, w->height - 2),
                     QPoint(w->width - 2, w->height - 2)})
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
}

TEST_F(TrayX11, AroundThePictureShowsTheTraysBackground) {
    const auto w = AddDocked(Record(16, QStringLiteral("Disc"), Disc(Qt::blue)));
    ASSERT_TRUE(w);
    // All of it read again at each look: under load the tray may still be sizing the icon's
    // window, placing it or drawing its panel after the picture first shows. trayer draws its
    // panel in one colour: its border pixel, beside the icon's socket, is what lies behind the
    // icon.
    struct Look {
        QColor centre, tray, topLeft, bottomRight;
        bool showsTray() const {
            return centre == Qt::blue && tray.isValid() && topLeft == tray && bottomRight == tray;
        }
    };
    const auto look = [&] {
        Look l;
        const QImage icon = Shot(w->id);
        const uint32_t panel = Parent(Parent(w->id));
        if (icon.isNull() || panel == 0)
            return l;
        l.centre = icon.pixelColor(icon.width() / 2, icon.height() / 2);
        l.tray = PixelOf(panel, 0, 0);
        l.topLeft = icon.pixelColor(0, 0);
        l.bottomRight = icon.pixelColor(icon.width() - 1, icon.height() - 1);
        return l;
    };
    Look seen;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (seen = look()).showsTray(); }, Deadline))
        << "the corners never showed the tray's background: tray " << qPrintable(seen.tray.name())
        << ", corners " << qPrintable(seen.topLeft.name()) << " and "
        << qPrintable(seen.bottomRight.name()) << ", centre " << qPrintable(seen.centre.name());
}

TEST_F(TrayX11, ATrayOfferingA32BitVisualGetsASeeThroughWindow) {
    const OfferedArgbVisual offer;
    ASSERT_TRUE(offer.offered()) << "no tray manager, or no 32-bit visual on this display";
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32)));
    ASSERT_TRUE(w);
    EXPECT_EQ(Depth(w->id), 32);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return PixelOf(w->id, w->width / 2, w->height / 2) == Qt::red; }, Deadline));
}

TEST_F(TrayX11, WithoutAnOfferedVisualTheWindowHasTheTraysDepth) {
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32)));
    ASSERT_TRUE(w);
    EXPECT_EQ(Depth(w->id), Depth(Parent(w->id)));
}

TEST_F(TrayX11, ModifyTakesOnlyTheFieldsItsFlagsName) {
    NotifyIconData nid = Record(16, QStringLiteral("Snapquit - Loading"), Solid(Qt::red, 32));
    const auto w = AddDocked(nid);
    ASSERT_TRUE(w);

    nid.hIcon = IconHandle(Solid(Qt::green, 32));
    SetTip(nid, QStringLiteral("Snapquit"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid));
    EXPECT_TRUE(QTest::qWaitFor([] { return Docked(QStringLiteral("Snapquit")); }, Deadline));
    EXPECT_TRUE(QTest::qWaitFor([&] { return PixelOf(w->id, 11, 11) == Qt::green; }, Deadline));

    // Icon only: the tip stays although the record's text changed.
    nid.uFlags = NIF::Icon;
    nid.hIcon = IconHandle(Solid(Qt::blue, 32));
    SetTip(nid, QStringLiteral("not taken"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid));
    EXPECT_TRUE(QTest::qWaitFor([&] { return PixelOf(w->id, 11, 11) == Qt::blue; }, Deadline));
    EXPECT_TRUE(Docked(QStringLiteral("Snapquit")));

    // Tip only: the picture stays.
    nid.uFlags = NIF::Tip;
    nid.hIcon = IconHandle(Solid(Qt::red, 32));
    SetTip(nid, QStringLiteral("Snapquit - Loading"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return Docked(QStringLiteral("Snapquit - Loading")); }, Deadline));
    EXPECT_EQ(PixelOf(w->id, 11, 11), QColor(Qt::blue));
}

TEST_F(TrayX11, TheTipShowsWhileThePointerRestsOnTheIcon) {
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit - Loading"), Solid(Qt::red, 32)));
    ASSERT_TRUE(w);
    // The icon's window is never the active one: the tip must show all the same.
    Xdotool({"mousemove", "--window", QString::number(w->id), "5", "5", "mousemove_relative", "1",
             "1"});
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QToolTip::isVisible() && QToolTip::text() == "Snapquit - Loading"; },
        Deadline));
    QToolTip::hideText();
}

TEST_F(TrayX11, RefusesWhatDoesNotFitTheIconsThatExist) {
    const NotifyIconData nid = Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32));
    ASSERT_TRUE(AddDocked(nid));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Add, nid)) << "the same (hWnd, uID) twice";
    const NotifyIconData other = Record(17, QStringLiteral("other"), Solid(Qt::red, 32));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Modify, other));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Delete, other));
    EXPECT_FALSE(x11::TrayNotifyIcon(3, nid)) << "no such message";
    // The refusals left the icon as it was.
    EXPECT_TRUE(Docked(QStringLiteral("Snapquit")));
    EXPECT_EQ(IconWindows().size(), 1u);
}

TEST_F(TrayX11, OneIconPerWindowAndIdentifier) {
    const NotifyIconData first = Record(16, QStringLiteral("first"), Solid(Qt::red, 32));
    ASSERT_TRUE(AddDocked(first));
    ASSERT_TRUE(AddDocked(Record(17, QStringLiteral("second"), Solid(Qt::blue, 32))));
    EXPECT_TRUE(Docked(QStringLiteral("first")));

    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Delete, first));
    // The tray lays the rest out anew: the second icon may be moved and resized a while.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return IconWindows().size() == 1 && Docked(QStringLiteral("second")); }, Deadline));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Delete, first)) << "already removed";
}

TEST_F(TrayX11, LeftClickGivesPressAndRelease) {
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32)));
    ASSERT_TRUE(w);
    ClickOn(*w, {"click", "1"});
    ASSERT_TRUE(WaitForMessages(2)) << ::testing::PrintToString(received_);
    EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, WM::LButtonDown},
                                               {WM::MouseMove, 16, WM::LButtonUp}}));
}

TEST_F(TrayX11, RightDoubleClickGivesPressReleaseDoubleClickRelease) {
    // The interval is the desktop's, as Qt has it: a long one keeps a loaded machine in time.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(5000);
    const auto w = AddDocked(Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32)));
    ASSERT_TRUE(w);
    ClickOn(*w, {"click", "--repeat", "2", "--delay", "50", "3"});
    const bool arrived = WaitForMessages(4);
    hints->setMouseDoubleClickInterval(interval);
    ASSERT_TRUE(arrived) << ::testing::PrintToString(received_);
    EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, WM::RButtonDown},
                                               {WM::MouseMove, 16, WM::RButtonUp},
                                               {WM::MouseMove, 16, WM::RButtonDblClk},
                                               {WM::MouseMove, 16, WM::RButtonUp}}));
}

TEST_F(TrayX11, MiddleButtonAndTheRecordsCallbackAndIdentifier) {
    NotifyIconData nid = Record(42, QStringLiteral("Snapquit"), Solid(Qt::red, 32));
    const auto w = AddDocked(nid);
    ASSERT_TRUE(w);
    nid.uFlags = NIF::Message;
    nid.uCallbackMessage = 0x401;
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid));
    ClickOn(*w, {"click", "2"});
    ASSERT_TRUE(WaitForMessages(2)) << ::testing::PrintToString(received_);
    EXPECT_EQ(received_,
              (std::vector<Message>{{0x401, 42, WM::MButtonDown}, {0x401, 42, WM::MButtonUp}}));
}

TEST_F(TrayX11, WithoutTheMessageFlagNothingIsSent) {
    NotifyIconData quiet = Record(16, QStringLiteral("Quiet"), Solid(Qt::red, 32));
    quiet.uFlags = NIF::Icon | NIF::Tip;
    const auto w = AddDocked(quiet);
    ASSERT_TRUE(w);
    ClickOn(*w, {"click", "1"});
    // Then one that does ask: its messages arrive, and only they.
    const auto loud = AddDocked(Record(17, QStringLiteral("Loud"), Solid(Qt::blue, 32)));
    ASSERT_TRUE(loud);
    ClickOn(*loud, {"click", "1"});
    ASSERT_TRUE(WaitForMessages(2)) << ::testing::PrintToString(received_);
    EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 17, WM::LButtonDown},
                                               {WM::MouseMove, 17, WM::LButtonUp}}));
}

TEST_F(TrayX11, RemovingTheIconFromItsOwnNotificationIsSafe) {
    // A gesture that ends the program removes the icon from inside its own mouse handler.
    NotifyIconData nid;
    bool removed = false;
    const uint32_t hWnd = RegisterWindow([&](uint32_t m, uint32_t w, uint32_t l) {
        received_.push_back({m, w, l});
        if (l == WM::RButtonDown)
            removed = x11::TrayNotifyIcon(NIM::Delete, nid);
    });
    nid = Record(16, QStringLiteral("Snapquit"), Solid(Qt::red, 32));
    nid.hWnd = hWnd;
    const auto w = AddDocked(nid);
    ASSERT_TRUE(w);
    // The right button: the left one's last click may be recent enough to make this a double.
    // Clicked again while nothing arrived: the tray may move a fresh icon between the pointer
    // reaching it and the click.
    ClickOn(*w, {"click", "3"});
    for (int tries = 1; tries < 5 && !WaitForMessages(1, 5000); ++tries)
        ClickOn(*w, {"click", "3"});
    EXPECT_TRUE(QTest::qWaitFor([] { return IconWindows().empty(); }, Deadline));
    EXPECT_TRUE(removed);
    ASSERT_FALSE(received_.empty());
    EXPECT_EQ(received_.front(), (Message{WM::MouseMove, 16, WM::RButtonDown}));
    UnregisterWindow(hWnd);
}

} // namespace
} // namespace sq

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
