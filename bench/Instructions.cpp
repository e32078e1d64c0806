#include "bench/Instructions.h"

#include <valgrind/callgrind.h>

#include <cstdio>

namespace bench {
namespace {

struct Tally {
    int64_t iterations = 0;
    ~Tally() {
        if (RUNNING_ON_VALGRIND && iterations > 0)
            std::fprintf(stderr, "gunsim_bench: %lld iterations counted\n",
                         static_cast<long long>(iterations));
    }
};
Tally& Counted() {
    static Tally tally;
    return tally;
}

}  // namespace

CountedLoop::CountedLoop(const benchmark::State& state) : state_(state) {
    Counted();  // made before the first count, so it is destroyed after the last
    CALLGRIND_START_INSTRUMENTATION;
}

CountedLoop::~CountedLoop() {
    CALLGRIND_STOP_INSTRUMENTATION;
    Counted().iterations += static_cast<int64_t>(state_.iterations());
}

}  // namespace bench
