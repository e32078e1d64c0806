#pragma once
// Instructions of a benchmark's timed loop alone. Under `valgrind --tool=callgrind
// --instr-atstart=no` (scripts/bench-instructions.sh) only what runs while a CountedLoop lives is
// counted, so a game benchmark's set-up (the menus its replay plays through) drops out; the
// iterations counted are printed at exit. Instruction counts do not move with the machine's load
// as times do. Outside valgrind this costs nothing.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

class CountedLoop {
  public:
    explicit CountedLoop(const benchmark::State& state);
    ~CountedLoop();
    CountedLoop(const CountedLoop&) = delete;
    CountedLoop& operator=(const CountedLoop&) = delete;

  private:
    const benchmark::State& state_;
};

}  // namespace bench
