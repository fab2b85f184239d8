// Shared pieces of the platform tests: environment changes undone at the end of a test, stub
// programs that record how they were started, and waiting with a deadline.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace sq::test {

// Sets (or, for a null value, unsets) variables for the life of the object.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(std::initializer_list<std::pair<const char*, QString>> vars);
    ~ScopedEnv();
    void set(const char* name, const QString& value);
    void unset(const char* name);

private:
    void remember(const char* name);
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// Runs the event loop until done() holds or 20 seconds have passed.
bool WaitUntil(const std::function<bool()>& done);

// Writes file (folders included) with text and permissions (octal, e.g. 0755).
void WriteFile(const QString& file, const QByteArray& text, int mode = 0644);

struct Record {
    QStringList argv; // without the program itself
    QString cwd;
};

// A program that writes its arguments and working directory to out, then ends.
void WriteRecorder(const QString& program, const QString& out);
// The record, once the stub has written it; nullopt after the deadline.
std::optional<Record> WaitForRecord(const QString& out);

// Folder holding "mime" -> /usr/share/mime, kept for the whole run: a test that moves
// XDG_DATA_DIRS away from /usr/share adds it so the MIME database stays readable.
QString MimeDataDir();

} // namespace sq::test
