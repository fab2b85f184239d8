// A fresh program for each test: the test platform, the hidden main window and the Configure
// window, with an empty store in a private folder.
#pragma once

#include "app/forms.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "config/form3.h"
#include "settings/keys.h"
#include "tests/support/testplatform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace sq {

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Runs f, reporting whether the program ended inside it.
    template <typename F> bool ends(F&& f) {
        try {
            f();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    // The start-up of the program with this command line; true when the program ended.
    bool startUp(const QString& commandLine = QString());
    void store(const std::map<QString, QString>& values);
    QString stored(const QString& key);
    // Every key=value line of the store's section, for exact comparisons.
    std::map<QString, QString> storedAll();

    TestPlatform p;
    std::unique_ptr<TaskBarMenu> tbm;
};

} // namespace sq
