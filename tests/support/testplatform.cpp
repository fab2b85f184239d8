/*
 * Stands in for the system: calls that would touch the desktop are logged in calls and answered
 * from fields the test sets beforehand. While a TestPlatform exists it is the installed platform,
 * and its constructor points the configuration folder at a private one, so settings go through the
 * real store code into a throwaway file. Tests then read the log with named, indexOf and boxTexts,
 * or look at state such as iconShown and trayStatus. Most methods record before they decide, so
 * refused calls appear in the log too.
 */
#include "tests/support/testplatform.h"

#include "platform/store/inistore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace sq {

TestPlatform::TestPlatform() {
    oldConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    // Redirected before the platform is installed, so settings read or written through it land in
    // the private folder.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    currentDir_ = program_.path();
    setPlatform(this);
}

TestPlatform::~TestPlatform() {
    // A variable that was unset comes back as an empty one, which the XDG rules treat the same
    // way.
    qputenv("XDG_CONFIG_HOME", oldConfigHome_);
    setPlatform(nullptr);
}

void TestPlatform::record(const QString& name, QStringList args) {
    calls.push_back({name, std::move(args)});
}

std::vector<TestPlatform::Call> TestPlatform::named(const QString& name) const {
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.name == name; });
    return out;
}

// Returns -1 when nothing matches, and a negative from counts as 0. Passing an earlier result plus
// one checks that one call came after another.
int TestPlatform::indexOf(const QString& name, int from) const {
    for (int i = std::max(0, from); i < static_cast<int>(calls.size()); ++i)
        if (calls[i].name == name)
            return i;
    return -1;
}

QStringList TestPlatform::boxTexts() const {
    QStringList out;
    // value(0) yields an empty text where operator[] would fail on a call without arguments.
    for (const Call& c : named("messageBox"))
        out << c.args.value(0);
    return out;
}

QString TestPlatform::storeFile() const {
    return StorePath(QStringLiteral("Snapquit"));
}

void TestPlatform::setTrayMenu(QMenu* menu, std::function<void(QAction*)> run) {
    trayMenu = menu;
    trayMenuRun = std::move(run);
}

// Keeps the rules of a real tray: adding needs no icon there, changing and deleting need one. A
// refused message returns false and leaves the shown state alone, though it is already in the log.
bool TestPlatform::notifyIcon(uint32_t message, const NotifyIconData& nid) {
    record("notifyIcon", {QString::number(message), QString::number(nid.hIcon), TipOf(nid)});
    switch (message) {
    case NIM::Add:
        if (iconShown)
            return false;
        iconShown = true;
        break;
    case NIM::Modify:
        if (!iconShown)
            return false;
        break;
    case NIM::Delete:
        if (!iconShown)
            return false;
        iconShown = false;
        // Returns before the fields below are copied, so shownIcon and shownTip keep their last
        // values after a delete.
        return true;
    default:
        return false;
    }
    // Only fields whose flag is set are taken over. A change that carries just a tip leaves the
    // icon as it was.
    if (nid.uFlags & NIF::Icon)
        shownIcon = nid.hIcon;
    if (nid.uFlags & NIF::Tip)
        shownTip = TipOf(nid);
    return true;
}

bool TestPlatform::exitWindows(uint32_t flags, uint32_t reserved) {
    record("exitWindows", {QString::number(flags), QString::number(reserved)});
    return logoffAnswer;
}

namespace {
QString pauseName(Pause what) {
    switch (what) {
    case Pause::Suspend:
        return QStringLiteral("suspend");
    case Pause::Hibernate:
        return QStringLiteral("hibernate");
    case Pause::Lock:
        return QStringLiteral("lock");
    }
    return {};
}
} // namespace

QString TestPlatform::pauseUnavailable(Pause what) {
    record("pauseUnavailable", {pauseName(what)});
    const auto answer = pauseUnavailableAnswer.find(what);
    // A kind of pause without an entry in the map gives an empty answer.
    return answer == pauseUnavailableAnswer.end() ? QString() : answer->second;
}

// The answer comes within the call: tests run no event loop for it.
void TestPlatform::pause(Pause what, std::function<void(const QString& refusal)> done) {
    record("pause", {pauseName(what)});
    done(pauseRefusal);
}

QStringList TestPlatform::createLauncher(const QString& name, const QString& icon,
                                         const QStringList& args, QString* error) {
    record("createLauncher", QStringList{name, icon} + args);
    // The error is written only when there are no files to return, so error must point to a string
    // in that case.
    if (launcherFiles.isEmpty())
        *error = launcherError;
    return launcherFiles;
}

void TestPlatform::setTrayStatus(const QString& status) {
    trayStatus = status;
}

void TestPlatform::notify(const QString& summary, const QString& body,
                          std::function<void()> cancel) {
    // The clock is logged with the text, so a test can tell at which moment each notification was
    // made.
    record("notify", {summary, body, QString::number(clock)});
    notificationSummary = summary;
    notificationBody = body;
    notificationCancel = std::move(cancel);
}

void TestPlatform::withdrawNotification() {
    record("withdrawNotification", {});
    notificationSummary.clear();
    notificationBody.clear();
    notificationCancel = nullptr;
}

bool TestPlatform::keyDown(int virtualKey) {
    // Shift is the only key that can be held down here; others read as up.
    return virtualKey == VK_SHIFT && shift;
}

// Starts nothing. A path that is not an executable file gives false with no reason, one listed in
// failingStarts gives false with failingReason, and the rest give true.
bool TestPlatform::startProgram(const QString& path, const QStringList& args, int show) {
    record("startProgram", QStringList{path, QString::number(show)} + args);
    // Taken at the moment of the call, since the claim may be released afterwards; a start that
    // fails updates it too.
    claimHeldAtLastStart = holdsSessionIcon;
    // Cleared first, so startFailure never reports the reason of an earlier start.
    lastStartFailure_.clear();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    // Compared by absolute path, so entries in failingStarts must be absolute to match.
    if (std::find(failingStarts.begin(), failingStarts.end(), info.absoluteFilePath()) ==
        failingStarts.end())
        return true;
    lastStartFailure_ = failingReason;
    return false;
}

QString TestPlatform::startFailure() {
    return lastStartFailure_;
}

int TestPlatform::shellOpen(const QString& file, const QString& dir, int show) {
    record("shellOpen", {file, dir, QString::number(show)});
    // A test's own function decides when set; otherwise the answer depends on whether the file
    // exists.
    if (shellAnswer)
        return shellAnswer(file);
    return QFileInfo(file).isFile() ? SE::Ok : SE::FileNotFound;
}

bool TestPlatform::fileExists(const QString& path) {
    return QFileInfo::exists(path);
}

QString TestPlatform::currentDir() {
    return currentDir_;
}

bool TestPlatform::setCurrentDir(const QString& dir) {
    record("setCurrentDir", {dir});
    // A refused folder leaves the current one unchanged. Only the field moves, never the directory
    // of the test process.
    if (!QFileInfo(dir).isDir())
        return false;
    currentDir_ = dir;
    return true;
}

QString TestPlatform::programDir() {
    return program_.path();
}

QString TestPlatform::hostFileName(const QString& base) {
    QString name = base;
    // "Notepad.EXE" becomes "Notepad"; a name without the ending is returned as it is.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

std::optional<QString> TestPlatform::getSetting(const QString& app, const QString& section,
                                                const QString& key) {
    // Single reads are not logged, unlike getSettings.
    return StoreRead(app, section, key);
}

std::optional<SettingValues> TestPlatform::getSettings(const QString& app, const QString& section,
                                                       const QStringList& keys) {
    record("getSettings", keys);
    return StoreReadAll(app, section, keys);
}

bool TestPlatform::saveSetting(const QString& app, const QString& section, const QString& key,
                               const QString& value) {
    record("saveSetting", {key, value});
    // Refused after logging, so a test can still see what the program tried to save.
    if (refuseWrites)
        return false;
    return StoreWrite(app, section, key, value);
}

// One "saveSettings" call with the number of pairs, then each pair as a "saveSetting", so the
// keys a save hands over read the same either way.
bool TestPlatform::saveSettings(const QString& app, const QString& section,
                                const SettingValues& values) {
    record("saveSettings", {QString::number(values.size())});
    for (const auto& [key, value] : values)
        record("saveSetting", {key, value});
    if (refuseWrites)
        return false;
    return StoreWriteAll(app, section, values);
}

QString TestPlatform::takeSetAsideStore() {
    return TakeSetAsideStore();
}

QString TestPlatform::storeProblem() {
    // A refusal set by the test has no store error behind it, so it gives no text.
    return refuseWrites ? QString() : StoreError();
}

int TestPlatform::messageBox(const QString& text, int flags, const QString& title,
                             const QString& helpFile, int context) {
    record("messageBox", {text, QString::number(flags), title, helpFile, QString::number(context)});
    // Queued answers are used up in order, one for each box. With none left, a Yes/No box gets No
    // and other boxes get Ok.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // The low four bits choose the buttons. Masking keeps an icon flag from hiding a Yes/No box:
    // 0x24 & 0xF is 4.
    return (flags & 0xF) == MB::YesNo ? Answer::No : Answer::Ok;
}

std::optional<QString> TestPlatform::openFile(const QString& title, const QString& filter,
                                              int flags, const QString& startDir) {
    record("openFile", {title, filter, QString::number(flags), startDir});
    if (files.empty())
        return std::nullopt;
    // An entry without a value stands for a cancelled dialog. It gives the same result as an empty
    // queue but is still used up.
    const bool chosen = files.front().has_value();
    const QString f = chosen ? *files.front() : QString();
    files.pop_front();
    if (!chosen)
        return std::nullopt;
    return f;
}

bool TestPlatform::showHelp(const QString& file, int topic) {
    record("showHelp", {file, QString::number(topic)});
    // Drops the reason left by an earlier startProgram, so it is not taken for a failure of the
    // help.
    lastStartFailure_.clear();
    return helpAnswer;
}

double TestPlatform::secondsAfterMidnight() {
    return clock;
}

std::pair<int, int> TestPlatform::hourMinute() {
    const int whole = static_cast<int>(clock);
    // A clock of 3725.5 gives 3725 whole seconds, so hour 1 and minute 62 % 60 = 2. At 90000 the
    // hour wraps from 25 to 1.
    return {whole / 3600 % 24, whole / 60 % 60};
}

// Not recorded as calls: they are asked at every start, and the tests read the state instead.
bool TestPlatform::claimSessionIcon() {
    if (otherCopyHasIcon)
        return false;
    holdsSessionIcon = true;
    return true;
}

void TestPlatform::releaseSessionIcon() {
    holdsSessionIcon = false;
}

bool TestPlatform::titleBarHelpButton() {
    return helpInTitleBar;
}

QSize TestPlatform::screenSize() {
    return screen;
}

void TestPlatform::setBusy(bool busy) {
    record("setBusy", {busy ? "1" : "0"});
    // Setting busy counts up, but clearing goes straight to 0: on, on, off reads 1, 2, 0.
    busyDepth = busy ? busyDepth + 1 : 0;
}

void TestPlatform::beep() {
    record("beep", {});
}

void TestPlatform::setTopmost(QWidget*, bool topmost) {
    record("setTopmost", {topmost ? "1" : "0"});
}

void TestPlatform::restoreWindow(QWidget* window) {
    record("restoreWindow", {window ? window->objectName() : QString()});
}

void TestPlatform::prepareWindow(QWidget* window) {
    record("prepareWindow", {window ? window->objectName() : QString()});
}

// Recorded with the shown captions in order, the bold one marked "*", separators as "-".
QAction* TestPlatform::popupMenu(QMenu& menu) {
    QStringList shown;
    QAction* chosen = nullptr;
    for (QAction* a : menu.actions()) {
        if (!a->isVisible())
            continue;
        shown << (a->isSeparator()
                      ? QStringLiteral("-")
                      : (a->font().bold() ? QStringLiteral("*") : QString()) + a->text());
        // The whole caption must match, including any "&". Hidden entries and separators cannot be
        // chosen, the last match wins, and no match returns null as if the menu was dismissed.
        if (!a->isSeparator() && !menuChoice.isEmpty() && a->text() == menuChoice)
            chosen = a;
    }
    record("popupMenu", shown);
    return chosen;
}

void TestPlatform::endProcess() {
    record("endProcess", {});
    // The exception stops the code after the call from running, as a real exit would;
    // AppFixture::ends catches it.
    throw ProgramEnded{};
}

QString WriteRecordingStub(const QString& folder, const QString& name) {
    const QString path = folder + '/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The script writes its arguments one per line to its own path plus ".args", so an argument
    // with blanks stays on one line. Each run replaces the file.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
    f.close();
    // Without the execute permission, startProgram would turn the stub down.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace sq
