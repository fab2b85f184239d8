// A started program with the timed command wired up, and helpers to arm it and to move the
// fake clock.
#pragma once

#include "commands/death.h"
#include "commands/timed.h"
#include "platform/handles.h"
#include "tests/support/appfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace sq {

class TimedFixture : public AppFixture {
protected:
    TimedFixture() {
        EXPECT_FALSE(startUp());
        ConnectTimedCommand();
        normal = p.shownIcon;
        watch = IconHandle(tbm->TaskPicT);
        EXPECT_NE(normal, 0u);
        EXPECT_NE(normal, watch);
    }
    ~TimedFixture() override { delete OpenDeath(); }

    static double at(int hour, int minute, double second = 0) {
        return hour * 3600.0 + minute * 60.0 + second;
    }

    // What the user sets on the Timed tab before Save.
    void set(const QString& hr, const QString& min, bool prompt = false, int position = 0) {
        Form3& f = form3();
        f.ui.TimeEnabled->setChecked(true);
        f.ui.Hr->setText(hr);
        f.ui.Min->setText(min);
        f.ui.TimePrompt->setChecked(prompt);
        f.ui.TimeCombo->setCurrentIndex(position);
    }
    void arm(const QString& hr, const QString& min, bool prompt = false, int position = 0) {
        set(hr, min, prompt, position);
        ArmTimedCommand();
    }

    // One tick of the check at this clock reading; true when the program ended inside it.
    bool checkAt(double clock) {
        p.clock = clock;
        return ends([] { ShutdownTimer_Timer(); });
    }
    bool fired() const { return !form3().ShutdownTimer.isActive(); }

    // The companion's switches started so far.
    QStringList companionStarts() const {
        QStringList out;
        for (const auto& c : p.named("startProgram"))
            if (c.args[0] == p.programFolder() + "/sq5dll")
                out << c.args.mid(2).join(' ');
        return out;
    }

    uint32_t normal = 0;
    uint32_t watch = 0;
};

} // namespace sq
