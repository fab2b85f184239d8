// The Configure window as designed: every control with its place in twips, its caption and its
// state when loaded, and a fixture that loads the window the way the program does.
#pragma once

#include "config/form3.h"
#include "settings/keys.h"
#include "settings/settings.h"
#include "tests/support/fitcheck.h"
#include "tests/support/testplatform.h"

#include <QApplication>
#include <QFont>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace sq::design {

enum class Kind { Label, WrapLabel, Picture, Edit, Check, Radio, Combo, List, Button, Frame, Line };

enum State : unsigned { Shown = 0, Hidden = 1, Disabled = 2, Checked = 4, Default = 8 };

struct Row {
    const char* name;
    Kind kind;
    const char* parent;  // "SqTab" for a control on a page, else the frame or "Form3" holding it
    int tab;             // the page, for controls whose parent is "SqTab"
    int x, y, w, h;      // twips, relative to the parent
    const char* caption; // text, title, or the picture's resource path; nullptr: not checked
    unsigned state;
};

std::span<const Row> Rows();

constexpr int Px(int twips) {
    return (twips + 7) / 15;
}

struct PageName {
    const char* caption;
    const char* file; // the screenshot's name
};
inline constexpr PageName kPages[] = {{"H&ow To", "howto"},      {"&Task Bar Icon", "taskbar"},
                                      {"&Popup Menu ", "popup"}, {"&Desktop Icon ", "desktop"},
                                      {"T&imed ", "timed"},      {"Ad&vanced ", "advanced"}};

class Form3Layout : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form3>();
        fill();
        // Pages get their place in the tab control only once it is laid out.
        form->show();
        QApplication::processEvents();
    }

    // The window as built, before the program puts anything in.
    virtual void fill() {}

    QWidget* find(const char* name) const {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    }
    QWidget* container(const Row& r) const {
        if (QLatin1String(r.parent) == QLatin1String("SqTab"))
            return form->ui.SqTab;
        if (QLatin1String(r.parent) == QLatin1String("Form3"))
            return form.get();
        return find(r.parent);
    }

    TestPlatform platform_; // the window centres itself on the platform's screen
    // The program's 8 points unless the run asks for a larger font (the fit runs).
    TestPointsFont font_;
    std::unique_ptr<Form3> form;
};

// The window as the program shows it: it fills the lists from the settings before it first
// shows the window, and the window fits itself to what they hold as it is shown.
class Form3AsShown : public Form3Layout {
protected:
    void fill() override {
        QStringList names;
        for (const DefaultEntry& e : kDefaultEntries)
            names << QString::fromLatin1(e.name);
        FillGestureLists(form->ui, names);
        form->ui.PopupL->addItems(names);
    }
};

} // namespace sq::design
