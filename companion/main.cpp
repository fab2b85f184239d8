#include "companion/companion.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = sq::RunCompanion(args, out, err);
    out.flush();
    err.flush();
    std::fflush(nullptr);
    // Leave without static destructors: Qt's D-Bus thread is stopped by one of them and may then
    // still be decoding a late message against the already destroyed type registry, printing
    // warnings after the one line a refusal promises. Nothing here needs saving.
    std::_Exit(status);
}
