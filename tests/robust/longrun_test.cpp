// The running program under load: a burst of tray notifications, and an hour with a timed
// command armed. Neither may crash, leak (run once in the -DSNAPQUIT_SANITIZE=ON tree) or grow
// the icon handle table.
#include "commands/timed.h"
#include "platform/handles.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

namespace sq {
namespace {

constexpr bool kSanitized = ROBUST_SANITIZED;

// The handle a never-seen picture gets is one past the table's end: the table's size.
uint32_t iconTableSize() {
    QImage probe(1, 1, QImage::Format_ARGB32);
    probe.fill(Qt::red);
    return IconHandle(QIcon(QPixmap::fromImage(probe))) - 1;
}

// Resident memory in kB, from the kernel's view of this process.
long residentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class RobustLongRun : public AppFixture {
protected:
    RobustLongRun() { EXPECT_FALSE(startUp()); }
};

TEST_F(RobustLongRun, ABurstOfNotificationsDoesNothingHarmful) {
    // Entries that a gesture carries out as nothing ("7", "9") or as an open of a program the
    // test platform only records.
    const QString program = WriteRecordingStub(p.programFolder(), "tool");
    Ui::Form3& ui = form3().ui;
    FillGestureLists({"Seven", "Nine", "Tool"});
    ui.PopupL->clear();
    ui.PopupL->addItems({"Seven", "Nine", "Tool"});
    ui.Commands->clear();
    ui.Commands->addItems({"7", "9", program});
    ui.l1combo->setCurrentIndex(0); // do nothing
    ui.l2combo->setCurrentIndex(2); // "7"
    ui.r1combo->setCurrentIndex(3); // "9"
    ui.r2combo->setCurrentIndex(4); // the program
    p.calls.clear();

    const uint32_t hWnd = tbm->TaskPic1.hWnd;
    const uint32_t tableBefore = iconTableSize();
    const uint32_t messages[] = {WM::MouseMove,
                                 WM::LButtonDown,
                                 WM::LButtonUp,
                                 WM::LButtonDblClk,
                                 WM::RButtonDown,
                                 WM::RButtonUp,
                                 WM::RButtonDblClk,
                                 WM::MButtonDown,
                                 WM::MButtonUp,
                                 WM::MButtonDblClk,
                                 0u,
                                 0xFFFFFFFFu};
    size_t opens = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t m = messages[i % std::size(messages)];
        // Now and then a message that is no tray notification at all.
        const uint32_t callback = i % 97 == 0 ? WM::LButtonUp : WM::MouseMove;
        opens += callback == WM::MouseMove && m == WM::RButtonDblClk;
        ASSERT_FALSE(ends([&] { EXPECT_TRUE(SendToWindow(hWnd, callback, 16, m)); }))
            << "notification " << i << " ended the program";
    }
    EXPECT_TRUE(p.named("messageBox").empty()) << qPrintable(p.boxTexts().join('\n'));
    EXPECT_TRUE(p.named("startProgram").empty());
    const auto opened = p.named("shellOpen");
    EXPECT_EQ(opened.size(), opens);
    for (const auto& c : opened)
        EXPECT_EQ(c.args.value(0), program);
    EXPECT_EQ(iconTableSize(), tableBefore + 1) << "the burst added icon handles";
    EXPECT_TRUE(p.iconShown);
}

TEST_F(RobustLongRun, AnHourArmedKeepsHandlesAndMemoryFlat) {
    Form3& f = form3();
    ConnectTimedCommand();
    p.clock = 12 * 3600.0;
    f.ui.TimeEnabled->setChecked(true);
    f.ui.Hr->setText("23"); // never reached within the hour
    f.ui.Min->setText("30");
    ArmTimedCommand();
    ASSERT_TRUE(f.ShutdownTimer.isActive());

    // Seconds of the armed program: a blink each, and the checks due by then at 45 ms.
    long seconds = 0;
    long checks = 0;
    size_t shown = 0; // icons handed to the tray
    auto run = [&](int count) {
        for (int s = 0; s < count; ++s) {
            IconTimer_Timer();
            ++seconds;
            for (const long due = seconds * 80000 / 3600; checks < due; ++checks) {
                p.clock += 0.045;
                ShutdownTimer_Timer();
            }
            if (seconds % 60 == 0) {
                shown += p.named("notifyIcon").size();
                p.calls.clear(); // the test platform's record is the test's memory, not ours
            }
        }
    };
    run(120); // the first minutes settle caches; the hour after them must grow nothing
    const uint32_t tableBefore = iconTableSize();
    const long rssBefore = residentKb();
    const long checksBefore = checks;
    const size_t shownBefore = shown;
    run(3600);
    const uint32_t tableAfter = iconTableSize();
    const long rssAfter = residentKb();
    EXPECT_EQ(checks - checksBefore, 80000);
    EXPECT_EQ(shown - shownBefore, 3600u) << "the icon did not blink once a second";

    EXPECT_TRUE(f.ShutdownTimer.isActive()) << "the hour fired or disarmed the command";
    EXPECT_EQ(tableAfter, tableBefore + 1) << "blinking added icon handles";
    EXPECT_EQ(TrayRecord().hIcon, p.shownIcon);
    ASSERT_GT(rssBefore, 0);
    // A leak of one icon per blink would be thousands of pictures; allocators move a little.
    // Sanitizer builds keep freed memory in quarantine, so there only the handles count.
    if (!kSanitized) {
        EXPECT_LT(rssAfter - rssBefore, 4096) << "resident memory grew over the armed hour";
    }
    RecordProperty("rss_growth_kb", static_cast<int>(rssAfter - rssBefore));
}

} // namespace
} // namespace sq
