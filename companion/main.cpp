#include "companion/companion.h"
#include "companion/desktop.h"

#include "cli/usage.h"

#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Our own arguments, before Qt sees any: Qt would take options such as -display for itself.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Before the application object, which would open a display.
    if (const auto text =
            sq::cli::InformationFor(args, QStringLiteral("sq5dll"), sq::CompanionUsage()))
        return sq::cli::PrintInformation(*text);
    const sq::CompanionApplication app = sq::CreateCompanionApplication(argv[0]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::function<void(const QString&)> showRefusal;
    if (app.desktop)
        showRefusal = [&err](const QString& text) { sq::ShowRefusalAndReturn(text, err); };
    const int status = sq::RunCompanion(args, out, err, showRefusal);
    out.flush();
    err.flush();
    std::fflush(nullptr);
    // Leave without static destructors: Qt's D-Bus thread is stopped by one of them and may then
    // still be decoding a late message against the already destroyed type registry, printing
    // warnings after the one line a refusal promises. Nothing here needs saving.
    std::_Exit(status);
}
