// The binary as a player starts it: a child process, timed from spawn to exit, its peak resident
// memory read from the kernel's accounting of the child (wait4).
//
// The kernel carries a process's peak across exec, and a spawned child starts out sharing (or
// copying) its parent's memory; a child of this benchmark process, grown by the lookup scenes,
// would report our peak rather than the game's. So the game is started by a small re-run of this
// executable ("--spawn-child"), whose own child starts from nothing, and which reports back.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ProcessRun.h"

extern char** environ;

namespace bench {

namespace {

// Starts argv[0] with that vector; stdout to `outFd` (or /dev/null), stderr to /dev/null unless
// `errPath` names a file.
bool Spawn(std::vector<std::string> args, int outFd, const std::string& errPath, pid_t& pid) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.empty() ? "/dev/null" : errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

}  // namespace

int SpawnChildMain(int argc, char** argv) {
    // argv: self --spawn-child ERRFILE program args...
    if (argc < 4) return 2;
    std::vector<std::string> args(argv + 3, argv + argc);
    pid_t pid = 0;
    const auto begin = std::chrono::steady_clock::now();
    if (!Spawn(args, -1, argv[2], pid)) return 2;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.9f %ld %d\n", std::chrono::duration<double>(end - begin).count(),
                usage.ru_maxrss, status);
    return 0;
}

ChildRun RunGame(const std::vector<std::string>& gameArgs, const std::string& errPath) {
    return RunProgram(GUNSIM_BINARY, gameArgs, errPath);
}

ChildRun RunProgram(const std::string& program, const std::vector<std::string>& programArgs,
                    const std::string& errPath) {
    ChildRun run;
    std::vector<std::string> args{SelfPath(), "--spawn-child",
                                  errPath.empty() ? "/dev/null" : errPath, program};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    int fds[2];
    if (pipe(fds) != 0) return run;
    pid_t pid = 0;
    const bool spawned = Spawn(args, fds[1], "", pid);
    close(fds[1]);
    if (!spawned) {
        close(fds[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int wrapperStatus = 0;
    waitpid(pid, &wrapperStatus, 0);
    long maxrss = 0;
    if (std::sscanf(text.c_str(), "%lf %ld %d", &run.seconds, &maxrss, &run.status) != 3)
        return run;
    run.peakMegabytes = static_cast<double>(maxrss) / 1024.0;  // kilobytes on Linux
    run.ok = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
    return run;
}

std::string ScratchDir() {
    std::string dir = "/tmp/gunsim-bench-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string Why(const ChildRun& run) {
    if (WIFSIGNALED(run.status)) return "killed by signal " + std::to_string(WTERMSIG(run.status));
    return "exit status " + std::to_string(WEXITSTATUS(run.status));
}

}  // namespace bench

namespace {

void TimeChild(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0.0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunGame(args);
        if (!run.ok) {
            state.SkipWithError(
                ("the game did not run to a clean exit: " + bench::Why(run)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        if (run.peakMegabytes > peak) peak = run.peakMegabytes;
    }
    state.counters["peak_MB"] = peak;
}

void BM_FirstFrameHeadless(benchmark::State& state) {
    TimeChild(state, {"--headless", "--frames", "1"});
}
// The floor under the first frame: the binary loaded and its libraries linked, nothing run.
void BM_VersionRun(benchmark::State& state) {
    TimeChild(state, {"--version"});
}
void BM_FirstFrameOffscreen(benchmark::State& state) {
    TimeChild(state, {"--offscreen", "--frames", "1"});
}
// Ten seconds of the game: splash, loading bar and the background load of the menus and the gun
// rack; the peak is what a run needs at its largest.
void BM_PeakMemoryHeadless(benchmark::State& state) {
    TimeChild(state, {"--headless", "--seconds", "10"});
}
void BM_PeakMemoryOffscreen(benchmark::State& state) {
    TimeChild(state, {"--offscreen", "--seconds", "10"});
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The floor under the offscreen first frame: the minimal SDL2/OpenGL program from its start to
// its first picture read back.
void BM_MinimalFirstPicture(benchmark::State& state) {
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunProgram(GUNSIM_MINIMAL_DRAW, {"--first-picture"});
        if (!run.ok) {
            state.SkipWithError(("the minimal program failed: " + bench::Why(run)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

// The floor under the offscreen firing frame: the minimal program drawing a frame of the same
// size, draw calls and triangles (bench/FiringFrame.h), its mean over 210 frames.
void BM_MinimalDrawFrame(benchmark::State& state) {
    const std::string dir = bench::ScratchDir();
    const std::string err = dir + "/minimal.txt";
    const std::regex summary("frame ([0-9.]+) ms mean");
    std::smatch m;
    for (auto _ : state) {
        const bench::ChildRun run =
            bench::RunProgram(GUNSIM_MINIMAL_DRAW, {"--frames", "210"}, err);
        const std::string text = ReadFile(err);
        if (!run.ok || !std::regex_search(text, m, summary)) {
            state.SkipWithError(
                ("the minimal program gave no summary: " + bench::Why(run)).c_str());
            return;
        }
        state.SetIterationTime(std::stod(m[1].str()) / 1000.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// An offscreen frame at 1280x720 while the minigun fires: two offscreen runs of the firing
// replay that stop at two frames inside the hold; the difference of their summed frame times
// over the difference of their frame counts is the cost of a firing frame, start-up cancelled.
void BM_OffscreenFrameFiring(benchmark::State& state) {
    const std::string dir = bench::ScratchDir();
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dir};
    const std::string replay = ReadFile(GUNSIM_SOURCE_DIR "/bench/replays/firing.replay");
    const size_t hold = replay.find("hold FireButton");
    if (hold == std::string::npos) {
        state.SkipWithError("bench/replays/firing.replay has no \"hold FireButton\"");
        return;
    }
    // Where the hold begins: the same replay with a state dump just before it, run headless.
    const std::string probe = dir + "/firing-probe.replay";
    std::ofstream(probe) << replay.substr(0, hold) << "state hold-start.json\n"
                         << replay.substr(hold);
    const bench::ChildRun probeRun =
        bench::RunGame({"--headless", "--replay", probe, "--state-dir", dir});
    std::smatch m;
    const std::string dump = ReadFile(dir + "/hold-start.json");
    if (!probeRun.ok || !std::regex_search(dump, m, std::regex("\"frame\":([0-9]+)"))) {
        state.SkipWithError(
            ("the firing replay does not reach its hold: " + bench::Why(probeRun)).c_str());
        return;
    }
    const long holdFrame = std::stol(m[1].str());
    const long frames[2] = {holdFrame + 30, holdFrame + 240};
    const std::regex summary("([0-9]+) frames, frame ([0-9.]+) ms mean.*render ([0-9.]+) ms mean");
    double worst = 0.0;
    double renderShare = 0.0;
    for (auto _ : state) {
        double total[2] = {0.0, 0.0};
        double render[2] = {0.0, 0.0};
        long counted[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const std::string err = dir + "/offscreen-" + std::to_string(i) + ".txt";
            const bench::ChildRun run = bench::RunGame(
                {"--offscreen", "--replay", GUNSIM_SOURCE_DIR "/bench/replays/firing.replay",
                 "--frames", std::to_string(frames[i])},
                err);
            const std::string text = ReadFile(err);
            if (!run.ok || !std::regex_search(text, m, summary)) {
                state.SkipWithError(
                    ("the offscreen run gave no frame summary: " + bench::Why(run)).c_str());
                return;
            }
            counted[i] = std::stol(m[1].str());
            total[i] = std::stod(m[2].str()) * static_cast<double>(counted[i]) / 1000.0;
            render[i] = std::stod(m[3].str()) * static_cast<double>(counted[i]) / 1000.0;
        }
        if (counted[1] <= counted[0]) {
            state.SkipWithError("the offscreen runs ended before the frames asked for");
            return;
        }
        const double perFrame =
            (total[1] - total[0]) / static_cast<double>(counted[1] - counted[0]);
        state.SetIterationTime(perFrame);
        if (perFrame > worst) worst = perFrame;
        renderShare = (render[1] - render[0]) / (total[1] - total[0]);
    }
    state.counters["hold_frame"] = static_cast<double>(holdFrame);
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["render_share"] = renderShare;  // of the frame, the renderer's part
}

}  // namespace

BENCHMARK(BM_OffscreenFrameFiring)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MinimalDrawFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MinimalFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_VersionRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PeakMemoryHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeakMemoryOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
