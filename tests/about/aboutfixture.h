// A fresh program per test, with the About and picture windows gone again afterwards.
#pragma once

#include "about/about.h"
#include "about/form1.h"
#include "about/form2.h"
#include "tests/support/appfixture.h"
#include "tests/support/artifacts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>

namespace sq {

class AboutFixture : public AppFixture {
protected:
    ~AboutFixture() override {
        flush();
        delete OpenForm2();
        delete OpenForm1();
    }

    // Delivers what the event loop would: posted events and the deletions of closed windows.
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Polls, with a deadline, until done() holds.
    template <typename F> static bool eventually(F&& done) {
        QDeadlineTimer deadline(5000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            flush();
        }
        return true;
    }

    static QString artifact(const QString& name) { return ArtifactsDir() + "/" + name; }
};

} // namespace sq
