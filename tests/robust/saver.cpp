// A copy of the program's store in a loop of saves, for the tests that run two at once or kill
// one mid-save:
//   robust_saver TAG ROUNDS FIRST LAST   ROUNDS saves of keys FIRST..LAST (ROUNDS 0: forever)
// Every value is "TAG:round:key" padded to a fixed width, so a value cut short shows. One line
// "saved ROUND KEY" goes to stdout after each key is written; a failed write ends with status 1.
#include "platform/linux/inistore.h"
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
        for (int k = first; k <= last; ++k) {
            if (!sq::StoreWrite(sq::robust::kApp, sq::robust::kSection, sq::robust::KeyName(k),
                                sq::robust::SavedValue(tag, round, k))) {
                std::fprintf(stderr, "robust_saver: write %ld/%d failed\n", round, k);
                return 1;
            }
            std::printf("saved %ld %d\n", round, k);
            std::fflush(stdout);
        }
    }
    return 0;
}
