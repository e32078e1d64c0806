// Google Benchmark's main, plus the measuring wrapper mode the process benchmarks start.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "measure/AllocCounter.h"
#include "bench/ProcessRun.h"

namespace bench {

std::string SelfPath() {
    char path[4096];
    // readlink adds no closing zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "gunsim_bench";
    return std::string(path, static_cast<size_t>(n));
}

}  // namespace bench

int main(int argc, char** argv) {
    // Must come before the library's argument check, which would report --spawn-child as
    // unrecognized and end the run with 1.
    if (argc > 1 && std::strcmp(argv[1], "--spawn-child") == 0)
        return bench::SpawnChildMain(argc, argv);
    measure::CountBulletAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
