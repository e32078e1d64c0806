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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/ProcessRun.h"

extern char** environ;

namespace bench {

namespace {

// Starts argv[0] with that vector; stdout to `outFd` (or /dev/null), stderr to `errFd` when one
// is given, else to /dev/null unless `errPath` names a file.
bool Spawn(std::vector<std::string> args, int outFd, const std::string& errPath, pid_t& pid,
           int errFd = -1) {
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
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2,
                                         errPath.empty() ? "/dev/null" : errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
}

}  // namespace

namespace {

// Reads the child's stderr from `fd` until it closes, copying it to `errPath`; the time from
// `begin` to the first line that begins with `mark`, or -1.
double WatchForMark(int fd, const std::string& mark, const std::string& errPath,
                    std::chrono::steady_clock::time_point begin) {
    std::FILE* copy = std::fopen(errPath.c_str(), "w");
    double seen = -1.0;
    std::string line;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        const auto now = std::chrono::steady_clock::now();
        if (copy != nullptr) std::fwrite(buffer, 1, static_cast<size_t>(n), copy);
        for (ssize_t i = 0; i < n && seen < 0.0; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (line.rfind(mark, 0) == 0) seen = std::chrono::duration<double>(now - begin).count();
            line.clear();
        }
    }
    if (copy != nullptr) std::fclose(copy);
    return seen;
}

}  // namespace

int SpawnChildMain(int argc, char** argv) {
    // argv: self --spawn-child ERRFILE MARK program args...
    if (argc < 5) return 2;
    const std::string errPath = argv[2], mark = argv[3];
    std::vector<std::string> args(argv + 4, argv + argc);
    pid_t pid = 0;
    double markSeconds = -1.0;
    const auto begin = std::chrono::steady_clock::now();
    if (mark == "-") {
        if (!Spawn(args, -1, errPath, pid)) return 2;
    } else {
        int fds[2];
        if (pipe(fds) != 0) return 2;
        const bool spawned = Spawn(args, -1, "", pid, fds[1]);
        close(fds[1]);
        if (!spawned) return 2;
        markSeconds = WatchForMark(fds[0], mark, errPath, begin);
        close(fds[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 2;
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.9f %ld %d %.9f\n", std::chrono::duration<double>(end - begin).count(),
                usage.ru_maxrss, status, markSeconds);
    return 0;
}

ChildRun RunGame(const std::vector<std::string>& gameArgs, const std::string& errPath) {
    return RunProgram(GUNSIM_BINARY, gameArgs, errPath);
}

ChildRun RunProgram(const std::string& program, const std::vector<std::string>& programArgs,
                    const std::string& errPath, const std::string& mark) {
    ChildRun run;
    std::vector<std::string> args{SelfPath(), "--spawn-child",
                                  errPath.empty() ? "/dev/null" : errPath,
                                  mark.empty() ? "-" : mark, program};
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
    if (std::sscanf(text.c_str(), "%lf %ld %d %lf", &run.seconds, &maxrss, &run.status,
                    &run.markSeconds) != 4)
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

// Process start to first picture: from spawn until the program says its first picture is
// finished, on the line each prints to stderr right after it (the game's offscreen summary, the
// minimal program's), so that neither side's exit is in the figure. The same runs' spawn-to-exit
// time is the `exit_ms` counter (BM_FirstFrameOffscreen / BM_MinimalFirstPicture time it alone).
void TimeToFirstPicture(benchmark::State& state, const std::string& program,
                        const std::vector<std::string>& args, const std::string& mark) {
    double exitSeconds = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunProgram(program, args, "", mark);
        if (!run.ok || run.markSeconds < 0.0) {
            state.SkipWithError(
                ("no \"" + mark + "\" line before the exit: " + bench::Why(run)).c_str());
            return;
        }
        state.SetIterationTime(run.markSeconds);
        exitSeconds += run.seconds;
        ++runs;
    }
    if (runs > 0) state.counters["exit_ms"] = exitSeconds / runs * 1000.0;
}

void BM_FirstPictureOffscreen(benchmark::State& state) {
    TimeToFirstPicture(state, GUNSIM_BINARY, {"--offscreen", "--frames", "1"},
                       "gunsim: offscreen ");
}
void BM_FirstPictureMinimal(benchmark::State& state) {
    TimeToFirstPicture(state, GUNSIM_MINIMAL_DRAW, {"--first-picture"}, "minimal: ");
}

// The firing replay played offscreen at 1280x720 into its hold: where the hold begins (found by
// a headless run of the same replay with a state dump just before it), then two offscreen runs
// that stop at two frames inside the hold. The difference of their summed figures over the
// difference of their frame counts is a firing frame's figure, start-up and menus cancelled.
class FiringHold {
  public:
    explicit FiringHold(std::string dir) : dir_(std::move(dir)) {}
    ~FiringHold() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    FiringHold(const FiringHold&) = delete;
    FiringHold& operator=(const FiringHold&) = delete;

    /// Where the hold begins; empty with the reason when the replay does not reach it.
    std::string FindHold() {
        const std::string replay = ReadFile(GUNSIM_SOURCE_DIR "/bench/replays/firing.replay");
        const size_t hold = replay.find("hold FireButton");
        if (hold == std::string::npos)
            return "bench/replays/firing.replay has no \"hold FireButton\"";
        const std::string probe = dir_ + "/firing-probe.replay";
        std::ofstream(probe) << replay.substr(0, hold) << "state hold-start.json\n"
                             << replay.substr(hold);
        const bench::ChildRun run =
            bench::RunGame({"--headless", "--replay", probe, "--state-dir", dir_});
        std::smatch m;
        const std::string dump = ReadFile(dir_ + "/hold-start.json");
        if (!run.ok || !std::regex_search(dump, m, std::regex("\"frame\":([0-9]+)")))
            return "the firing replay does not reach its hold: " + bench::Why(run);
        holdFrame_ = std::stol(m[1].str());
        return {};
    }

    /// A firing frame's means, from one pair of runs.
    struct Frame {
        double seconds = 0.0, renderShare = 0.0;
        double draws = 0.0, triangles = 0.0, blendedDraws = 0.0, blendedTriangles = 0.0;
    };
    /// Empty with the reason when a run fails.
    std::string Measure(Frame& frame) {
        static const std::regex summary(
            "([0-9]+) frames, frame ([0-9.]+) ms mean.*render ([0-9.]+) ms mean.*, ([0-9.]+) draw "
            "calls / ([0-9.]+) triangles a frame \\(([0-9.]+) / ([0-9.]+) blended\\)");
        const long frames[2] = {holdFrame_ + 30, holdFrame_ + 240};
        // Each figure's sum over a run: its mean times the frames it is the mean of.
        double sum[2][6] = {};
        long counted[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const std::string err = dir_ + "/offscreen-" + std::to_string(i) + ".txt";
            const bench::ChildRun run = bench::RunGame(
                {"--offscreen", "--replay", GUNSIM_SOURCE_DIR "/bench/replays/firing.replay",
                 "--frames", std::to_string(frames[i])},
                err);
            const std::string text = ReadFile(err);
            std::smatch m;
            if (!run.ok || !std::regex_search(text, m, summary))
                return "the offscreen run gave no frame summary: " + bench::Why(run);
            counted[i] = std::stol(m[1].str());
            for (int k = 0; k < 6; ++k)
                sum[i][k] = std::stod(m[static_cast<size_t>(k) + 2].str()) *
                            static_cast<double>(counted[i]);
        }
        if (counted[1] <= counted[0]) return "the offscreen runs ended before the frames asked for";
        const double n = static_cast<double>(counted[1] - counted[0]);
        auto mean = [&](int k) { return (sum[1][k] - sum[0][k]) / n; };
        frame.seconds = mean(0) / 1000.0;
        frame.renderShare = mean(1) / mean(0);
        frame.draws = mean(2);
        frame.triangles = mean(3);
        frame.blendedDraws = mean(4);
        frame.blendedTriangles = mean(5);
        return {};
    }

    long HoldFrame() const { return holdFrame_; }

    /// Records `count` frames spread over the frames Measure takes (the replay's "geometry"),
    /// into files it names in `files`; empty, or the reason a run failed.
    std::string Record(int count, std::vector<std::string>& files) {
        std::string replay = ReadFile(GUNSIM_SOURCE_DIR "/bench/replays/firing.replay");
        // The lines after the hold run while it lasts; each record takes a frame of its own.
        const int step = 210 / count;
        replay += "\nwait " + std::to_string(29.0 / 60.0) + "\n";
        files.clear();
        for (int k = 0; k < count; ++k) {
            const std::string name = "firing-" + std::to_string(k);
            replay += "geometry " + name + "\nwait " + std::to_string((step - 1) / 60.0) + "\n";
            files.push_back(dir_ + "/" + name + ".txt");
        }
        const std::string path = dir_ + "/firing-record.replay";
        std::ofstream(path) << replay;
        const bench::ChildRun run =
            bench::RunGame({"--offscreen", "--replay", path, "--capture-dir", dir_});
        if (!run.ok) return "the recording run failed: " + bench::Why(run);
        for (const std::string& file : files)
            if (!std::filesystem::exists(file)) return file + " was not written";
        return {};
    }

  private:
    std::string dir_;
    long holdFrame_ = 0;
};

void CountersOf(benchmark::State& state, const FiringHold::Frame& frame) {
    state.counters["draws"] = frame.draws;
    state.counters["triangles"] = frame.triangles;
    state.counters["blended_draws"] = frame.blendedDraws;
    state.counters["blended_triangles"] = frame.blendedTriangles;
}

// Runs the minimal program once an iteration, its mean frame as the iteration's time; false
// when a run gave no summary (the benchmark is then skipped with the reason).
bool TimeMinimalFrames(benchmark::State& state, const std::vector<std::string>& args) {
    const std::string err = bench::ScratchDir() + "/minimal.txt";
    const std::regex summary("frame ([0-9.]+) ms mean(, ([0-9.]+) triangles)?");
    std::smatch m;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunProgram(GUNSIM_MINIMAL_DRAW, args, err);
        const std::string text = ReadFile(err);
        if (!run.ok || !std::regex_search(text, m, summary)) {
            state.SkipWithError(
                ("the minimal program gave no summary: " + bench::Why(run)).c_str());
            return false;
        }
        state.SetIterationTime(std::stod(m[1].str()) / 1000.0);
        if (m[2].matched) state.counters["triangles"] = std::stod(m[3].str());
    }
    return true;
}

// The floor under the offscreen firing frame: the minimal program drawing a frame of the same
// size with the draw calls and triangles the game's firing frame has (read from a pair of the
// game's runs, as BM_OffscreenFrameFiring makes them), its mean over 210 frames.
void BM_MinimalDrawFrame(benchmark::State& state) {
    // The game's counts are the same run after run: its repetitions read them once.
    static FiringHold::Frame game;
    static bool counted = false;
    if (!counted) {
        FiringHold hold(bench::ScratchDir());  // which it removes when done
        std::string failed = hold.FindHold();
        if (failed.empty()) failed = hold.Measure(game);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        counted = true;
    }
    auto whole = [](double v) { return std::to_string(std::lround(v)); };
    const std::vector<std::string> args{"--frames",
                                        "210",
                                        "--draws",
                                        whole(game.draws),
                                        "--triangles",
                                        whole(game.triangles),
                                        "--blended-draws",
                                        whole(game.blendedDraws),
                                        "--blended-triangles",
                                        whole(game.blendedTriangles)};
    if (TimeMinimalFrames(state, args)) CountersOf(state, game);
}

// The floor under the offscreen firing frame that draws the same picture: the minimal program
// drawing again seven frames the game recorded inside the hold, the very triangles it handed
// the driver, from buffers made once, lit by the same fragment shader: no world, no physics, no
// interface to lay out, nothing uploaded. Three ways (the minimal program's --way): as a plain
// program would draw it (0), every opaque triangle put into depth first (1), and the game's way
// (2); the lowest is the floor.
void BM_MinimalSceneFrame(benchmark::State& state) {
    // Its own folder, which the other benchmarks' holds do not remove when they end; this one
    // goes as the process ends.
    static FiringHold hold([] {
        const std::string dir = bench::ScratchDir() + "-scene";
        std::filesystem::create_directories(dir);
        return dir;
    }());
    static std::vector<std::string> files;
    static const std::string failed = hold.Record(7, files);
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    std::vector<std::string> args{"--frames", "210"};
    for (const std::string& file : files) {
        args.push_back("--scene");
        args.push_back(file);
    }
    const char* ways[] = {"plain", "depth-first", "as-the-game"};
    args.push_back("--way");
    args.push_back(ways[state.range(0)]);
    TimeMinimalFrames(state, args);
}

// An offscreen frame at 1280x720 while the minigun fires, from pairs of runs of the firing
// replay (FiringHold).
void BM_OffscreenFrameFiring(benchmark::State& state) {
    FiringHold hold(bench::ScratchDir());
    if (const std::string failed = hold.FindHold(); !failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    double worst = 0.0;
    FiringHold::Frame frame;
    for (auto _ : state) {
        if (const std::string failed = hold.Measure(frame); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        state.SetIterationTime(frame.seconds);
        worst = std::max(worst, frame.seconds);
    }
    state.counters["hold_frame"] = static_cast<double>(hold.HoldFrame());
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["render_share"] = frame.renderShare;  // of the frame, the renderer's part
    CountersOf(state, frame);
}

}  // namespace

// The offscreen pairs, the firing frame's and the start-ups', run in repetitions that take turns
// with their floor's (scripts/bench.sh), and each side's best is compared: one firing frame's
// mean over 210 frames moves by a fifth from run to run on this machine's software renderer, and
// the first picture's floor read 74 ms in one run and 57 ms in the next.
BENCHMARK(BM_OffscreenFrameFiring)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_FirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MinimalDrawFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_MinimalSceneFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_MinimalFirstPicture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(BM_VersionRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(BM_FirstPictureMinimal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(BM_FirstPictureOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(BM_PeakMemoryHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeakMemoryOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
