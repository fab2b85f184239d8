// A stand-in companion for the gesture benchmark: notes the moment it started (CLOCK_MONOTONIC,
// nanoseconds) and its arguments in <itself>.stamp, written whole by a rename.
#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::string stamp = std::string(argv[0]) + ".stamp";
    const std::string partial = stamp + ".part";
    FILE* f = std::fopen(partial.c_str(), "w");
    if (!f)
        return 1;
    std::fprintf(f, "%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return std::rename(partial.c_str(), stamp.c_str()) == 0 ? 0 : 1;
}
