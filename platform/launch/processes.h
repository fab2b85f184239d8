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

// Starts program (an absolute path) with args as its argv, in workDir (the current directory
// when empty). The program is not waited for; false when it could not be started.
bool StartDetached(const QString& program, const QStringList& args, const QString& workDir);

} // namespace sq
