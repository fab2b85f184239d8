// Starting programs from an argv list: finding the file as execvp would, and the detached start.
#pragma once

#include <QString>
#include <QStringList>

namespace sq {

enum class ProgramState { Runnable, Missing, NotExecutable };

struct ProgramFile {
    ProgramState state = ProgramState::Missing;
    QString path; // absolute, when found
};

// A name with a slash is a path (relative ones against baseDir, or the current directory when
// baseDir is empty); a bare name is looked for in $PATH, as execvp does.
ProgramFile FindProgram(const QString& program, const QString& baseDir = QString());

// Starts program (an absolute path) with args as its argv, in workDir. Without one it starts in
// the current folder, or, when that is gone or cannot be entered, in the home folder, else in
// the program's own folder, else at the root. The program is not waited for; false when it
// could not be started, and then *why says so in the system's words.
bool StartDetached(const QString& program, const QStringList& args, const QString& workDir,
                   QString* why = nullptr);

} // namespace sq
