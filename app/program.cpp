#include "app/program.h"

#include "platform/platform.h"

namespace sq {

namespace {
QString& commandLine() {
    static QString text;
    return text;
}
} // namespace

QString CommandLineText() {
    return commandLine();
}
void SetCommandLineText(const QString& text) {
    commandLine() = text;
}

QString SupportAddress() {
    return QStringLiteral(SNAPQUIT_SUPPORT_ADDRESS);
}

QString ProgramFile(const QString& base) {
    return platform().programDir() + '/' + platform().hostFileName(base);
}

QString HelpFilePath() {
    return ProgramFile(QStringLiteral("sqhd.hlp"));
}

} // namespace sq
