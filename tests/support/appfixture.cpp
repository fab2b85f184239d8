/*
 * Gives each test a program in its starting state, and lets it run the start-up and write or read
 * back settings.
 */
#include "tests/support/appfixture.h"

#include "app/sqwindow.h"
#include "platform/store/inistore.h"

#include <QSettings>

namespace sq {

// Member p is built before this body, so the test platform is installed before the globals are
// reset and the TaskBarMenu is made.
AppFixture::AppFixture() {
    TrayRecord() = NotifyIconData{};
    Copy() = SettingsCopy{};
    SetCommandLineText(QString());
    UnloadForm3();
    tbm = std::make_unique<TaskBarMenu>();
}

AppFixture::~AppFixture() {
    delete OpenSQwindow();
    UnloadForm3();
    tbm.reset();
}

bool AppFixture::startUp(const QString& commandLine) {
    SetCommandLineText(commandLine);
    return ends([&] { tbm->Form_Load(); });
}

void AppFixture::store(const std::map<QString, QString>& values) {
    for (const auto& [key, value] : values)
        EXPECT_TRUE(StoreWrite(kApp, kSection, key, value));
}

QString AppFixture::stored(const QString& key) {
    return StoreRead(kApp, kSection, key).value_or(QStringLiteral("<unreadable>"));
}

std::map<QString, QString> AppFixture::storedAll() {
    std::map<QString, QString> out;
    // Opens the file directly, so keys the test did not expect show up too.
    QSettings s(p.storeFile(), QSettings::IniFormat);
    s.beginGroup(kSection);
    for (const QString& key : s.childKeys())
        out[key] = s.value(key).toString();
    return out;
}

} // namespace sq
