// A copy of the program's store in a loop of saves, for the tests that run two at once or kill
// one mid-save:
//   robust_saver TAG ROUNDS FIRST LAST   ROUNDS saves of keys FIRST..LAST (ROUNDS 0: forever)
// Each save hands all its keys to the store at once, as a Save of the program does. Every value
// is "TAG:round:key" padded to a fixed width, so a value cut short shows. One line "saved ROUND"
// goes to stdout after each save; a failed save ends with status 1.
#include "platform/store/inistore.h"
#include "tests/robust/storecheck.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: robust_saver TAG ROUNDS FIRST LAST\n");
        return 2;
    }
    const QString tag = QString::fromLocal8Bit(argv[1]);
    const long rounds = std::atol(argv[2]);
    const int first = std::atoi(argv[3]);
    const int last = std::atoi(argv[4]);
    for (long round = 0; rounds == 0 || round < rounds; ++round) {
        sq::SettingValues values;
        for (int k = first; k <= last; ++k)
            values.emplace_back(sq::robust::KeyName(k), sq::robust::SavedValue(tag, round, k));
        if (!sq::StoreWriteAll(sq::robust::kApp, sq::robust::kSection, values)) {
            std::fprintf(stderr, "robust_saver: save %ld failed\n", round);
            return 1;
        }
        std::printf("saved %ld\n", round);
        std::fflush(stdout);
    }
    return 0;
}
