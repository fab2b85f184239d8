// A fresh program with the Configure window shown, as when its button opens the wizard.
#pragma once

#include "tests/support/appfixture.h"
#include "wizard/wizard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace sq {

class WizardTest : public AppFixture {
protected:
    WizardTest() { form3().show(); }
    ~WizardTest() override {
        delete OpenWizard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the wizard as the Configure window's button does.
    Wizard& open() {
        ShowWizard();
        Wizard* w = OpenWizard();
        if (!w)
            throw std::runtime_error("no wizard");
        return *w;
    }

    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The quoted program as the pages give it.
    QString quotedProgram() const { return '"' + p.programFolder() + "/snapquit\""; }
};

} // namespace sq
