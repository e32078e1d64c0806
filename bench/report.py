#!/usr/bin/env python3
"""Prints the benchmark figures against their budgets as a small table.

Reads Google Benchmark's JSON output and the instruction counts scripts/bench.sh wrote. A
figure whose benchmark did not run (not built yet, or skipped with an error) says so instead of
a number; budgets are reported, never turned into an exit code.
"""
import json
import os
import re
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(path):
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return {}, {}
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        # "BM_X/10/iterations:20/manual_time" -> "BM_X/10"
        name = re.sub(r"/(iterations|manual_time|min_time|repeats)[^/]*", "", b["run_name"])
        # Repetitions of one benchmark: the best run, the one a busy machine disturbed least.
        if name in runs and not runs[name].get("error_occurred") and \
                (b.get("error_occurred") or seconds(b) >= seconds(runs[name])):
            continue
        runs[name] = b
    return runs, data.get("context", {})


def seconds(run):
    return run["real_time"] * UNIT[run.get("time_unit", "ns")]


def fmt_time(s):
    if s is None:
        return "-"
    if s < 1e-6:
        return "%.1f ns" % (s * 1e9)
    if s < 1e-3:
        return "%.2f us" % (s * 1e6)
    if s < 1.0:
        return "%.2f ms" % (s * 1e3)
    return "%.2f s" % s


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, measured, budget, verdict):
        self.rows.append((figure, measured, budget, verdict))

    def print(self):
        head = ("figure", "measured", "budget", "")
        widths = [max(len(str(r[i])) for r in self.rows + [head]) for i in range(4)]
        line = "  ".join("%-*s" % (widths[i], head[i]) for i in range(4))
        print(line.rstrip())
        print("  ".join("-" * w for w in widths))
        for r in self.rows:
            print("  ".join("%-*s" % (widths[i], r[i]) for i in range(4)).rstrip())


def verdict(ok):
    return "pass" if ok else "MISS"


def problem(runs, name):
    """Why a benchmark has no figure, or None when it has one."""
    run = runs.get(name)
    if run is None:
        return "not run"
    if run.get("error_occurred"):
        return "error: " + run.get("error_message", "?")
    return None


def time_row(t, runs, figure, name, budget_s):
    why = problem(runs, name)
    if why:
        t.add(figure, why, fmt_time(budget_s), "-")
        return None
    s = seconds(runs[name])
    t.add(figure, fmt_time(s), fmt_time(budget_s), verdict(s <= budget_s))
    return s


# Each output file's own runs: a pair measured in several processes is read process by process.
SAMPLES = []


def ratio_row(t, runs, figure, num, den, goal):
    """The game's figure over its floor, measured side by side, against its goal (None: the
    ratio is reported only). Where the pair ran in several processes, the middle ratio of
    theirs, each taken within one process."""
    budget = "report" if goal is None else "<= %.2f" % goal
    why = problem(runs, num) or problem(runs, den)
    if why:
        t.add(figure, why, budget, "-")
        return
    pairs = []
    for sample in SAMPLES:
        if problem(sample, num) or problem(sample, den):
            continue
        a, b = seconds(sample[num]), seconds(sample[den])
        pairs.append((a / b if b > 0 else float("inf"), a, b))
    if not pairs:
        a, b = seconds(runs[num]), seconds(runs[den])
        pairs = [(a / b if b > 0 else float("inf"), a, b)]
    pairs.sort()
    r, a, b = pairs[(len(pairs) - 1) // 2]
    measured = "%s / %s = %.2f" % (fmt_time(a), fmt_time(b), r)
    if len(pairs) > 1:
        measured += "  (middle of %s)" % " ".join("%.2f" % p[0] for p in pairs)
    t.add(figure, measured, budget, "-" if goal is None else verdict(r <= goal))


def turns_row(t, runs, figure, name, goal):
    """A pair timed in turns within one benchmark (its counters carry the ratio): the middle of
    the processes' ratios."""
    why = problem(runs, name)
    if why:
        t.add(figure, why, "<= %.2f" % goal, "-")
        return
    # Google Benchmark writes a benchmark's counters beside its times.
    found = [s[name] for s in SAMPLES if not problem(s, name)] or [runs[name]]
    found = [c for c in found if "ratio" in c]
    if not found:
        t.add(figure, "no ratio reported", "<= %.2f" % goal, "-")
        return
    found.sort(key=lambda c: c["ratio"])
    mid = found[(len(found) - 1) // 2]
    measured = "%s / %s = %.2f" % (fmt_time(mid["game_us"] * 1e-6), fmt_time(mid["twin_us"] * 1e-6),
                                   mid["ratio"])
    if len(found) > 1:
        measured += "  (middle of %s)" % " ".join("%.2f" % c["ratio"] for c in found)
    t.add(figure, measured, "<= %.2f" % goal, verdict(mid["ratio"] <= goal))


def side_by_side(t, runs):
    # The pair's goal is judged in turns of three seconds' play a side, which see the same
    # machine; the two timed apart, half a second at a time, are reported beside it.
    turns_row(t, runs, "headless minigun frame / bare Bullet twin, in turns",
              "BM_GamePlayMinigunInTurns", 1.15)
    ratio_row(t, runs, "headless minigun frame / bare Bullet twin, timed apart",
              "BM_GamePlayFrameMinigun", "BM_GamePlayBareBulletMinigun", None)
    # The thousand casings' fall is judged in turns as well; timed apart it is reported.
    turns_row(t, runs, "1000 casings flying / bare Bullet, in turns",
              "BM_GamePlayCasingsFlyingInTurns/1000", 1.15)
    for kind, goal in (("Flying", None), ("Resting", 1.5)):
        # The goals hold at a thousand casings; with ten, the frame's own work (the interface,
        # the gun's scripts), which the twin has none of, is most of the game's figure.
        for n in (10, 100, 1000):
            ratio_row(t, runs, "%d casings %s / bare Bullet" % (n, kind.lower()),
                      "BM_GamePlayCasings%s/%d" % (kind, n),
                      "BM_GamePlayBareBulletCasings%s/%d" % (kind, n),
                      goal if n == 1000 else None)
        names = ["BM_GamePlayCasings%s/%d" % (kind, n) for n in (10, 100, 1000)]
        whys = [problem(runs, n) for n in names]
        if any(whys):
            t.add("casings %s, frame per casing 10/100/1000" % kind.lower(),
                  next(w for w in whys if w), "linear", "-")
        else:
            per = [seconds(runs[n]) / c for n, c in zip(names, (10, 100, 1000))]
            # Linear: the per-casing cost at 1,000 no more than at 10 (which carries the frame's
            # fixed cost as well), with 2x of slack for the noise.
            t.add("casings %s, frame per casing 10/100/1000" % kind.lower(),
                  " / ".join(fmt_time(p) for p in per), "1000 <= 2x 10",
                  verdict(per[2] <= 2.0 * per[0]))
    names = ["BM_FrameWithObjects/%d" % n for n in (1000, 10000, 50000)]
    whys = [problem(runs, n) for n in names]
    if any(whys):
        t.add("bare frame, per object 1k/10k/50k", next(w for w in whys if w), "linear", "-")
    else:
        per = [seconds(runs[n]) / c for n, c in zip(names, (1000, 10000, 50000))]
        t.add("bare frame, per object 1k/10k/50k", " / ".join(fmt_time(p) for p in per),
              "50k <= 2x 1k", verdict(per[2] <= 2.0 * per[0]))
    # The floor drawing the game's own recorded frames, the best of its three ways (plain, all in
    # depth first, the game's way); beside it, a flat frame of the same counts with no surface
    # hidden behind another, which is cheaper than any way of drawing this scene.
    best_of(SAMPLES + [runs], "BM_MinimalSceneFrame", (0, 1, 2))
    ratio_row(t, runs, "offscreen firing frame / minimal draw of its recorded frames",
              "BM_OffscreenFrameFiring", "BM_MinimalSceneFrame/best", 1.3)
    for way, label in ((0, "plain"), (1, "all in depth first"), (2, "the game's way")):
        ratio_row(t, runs, "  the same, drawn %s" % label,
                  "BM_OffscreenFrameFiring", "BM_MinimalSceneFrame/%d" % way, None)
    ratio_row(t, runs, "offscreen firing frame / minimal flat frame of its counts",
              "BM_OffscreenFrameFiring", "BM_MinimalDrawFrame", None)
    # Process start to first picture, both sides' exits left out; spawn to exit beside it.
    ratio_row(t, runs, "offscreen first picture / minimal first picture",
              "BM_FirstPictureOffscreen", "BM_FirstPictureMinimal", 1.3)
    ratio_row(t, runs, "offscreen first frame / minimal, spawn to exit",
              "BM_FirstFrameOffscreen", "BM_MinimalFirstPicture", None)
    ratio_row(t, runs, "headless first frame / gunsim --version",
              "BM_FirstFrameHeadless", "BM_VersionRun", 1.5)
    # Allocations per frame, counted by the benchmark build's operator new and Bullet's hook.
    for name, label, goal in (
            ("BM_GamePlayFrameIdle", "allocations per steady frame, firing view idle", 0),
            ("BM_GamePlayOffscreenIdle", "allocations per steady frame, idle, offscreen", 0),
            ("BM_GamePlayOffscreenMinigun", "allocations per frame, minigun, offscreen", None),
            ("BM_GamePlayCasingsResting/1000", "allocations per frame, 1,000 casings resting", 0),
            ("BM_GamePlayFrameMinigun", "allocations per frame, minigun (a shot's objects)",
             None),
            ("BM_GamePlayBareBulletMinigun", "allocations per frame, bare Bullet twin", None)):
        why = problem(runs, name)
        if why or "allocs_per_frame" not in runs.get(name, {}):
            t.add(label, why or "not counted", "0" if goal == 0 else "report", "-")
            continue
        n = runs[name]["allocs_per_frame"]
        t.add(label, "%.1f" % n, "0" if goal == 0 else "report",
              verdict(n <= 0.0) if goal == 0 else "-")


def best_of(samples, name, ways):
    """Adds NAME/best to each set of runs: the quickest of the ways that ran, the floor."""
    for sample in samples:
        ran = [sample[n] for n in ("%s/%d" % (name, w) for w in ways)
               if n in sample and not sample[n].get("error_occurred")]
        if ran:
            sample[name + "/best"] = min(ran, key=seconds)
        elif "%s/%d" % (name, ways[0]) in sample:
            sample[name + "/best"] = sample["%s/%d" % (name, ways[0])]


def main():
    # report.py CALLGRIND_COUNTS BENCH_JSON...
    runs, context = {}, {}
    for path in sys.argv[2:]:
        more, ctx = load(path)
        SAMPLES.append(more)
        # Other figures read one run of each benchmark: the best, across processes too.
        for name, run in more.items():
            if name not in runs or problem(runs, name) or \
                    (not run.get("error_occurred") and seconds(run) < seconds(runs[name])):
                runs[name] = run
        context = context or ctx
    counts = {}
    if len(sys.argv) > 1 and os.path.exists(sys.argv[1]):
        for line in open(sys.argv[1]):
            parts = line.split()
            if len(parts) == 2:
                counts[parts[0]] = parts[1]

    t = Table()
    # Lookups: the 100,000-object case within twice the 10-object case.
    for bench, label in [("BM_FindByName", "Find, unique name"),
                         ("BM_FindByNameShared", "Find, name shared by all"),
                         ("BM_FindByTag", "FindWithTag, unique tag"),
                         ("BM_FindByTagShared", "FindWithTag, tag shared by all"),
                         ("BM_FindByTagAfterChange", "FindWithTag after a spawn and a destroy")]:
        names = ["%s/%d" % (bench, n) for n in (10, 1000, 100000)]
        whys = [problem(runs, n) for n in names]
        if any(whys):
            t.add(label + " 10/1k/100k", next(w for w in whys if w), "100k <= 2x 10", "-")
            continue
        s = [seconds(runs[n]) for n in names]
        ratio = s[2] / s[0]
        t.add(label + " 10/1k/100k", " / ".join(fmt_time(x) for x in s) + "  (x%.2f)" % ratio,
              "100k <= 2x 10", verdict(ratio <= 2.0))

    time_row(t, runs, "LoadSceneAsync \"Boot\"", "BM_LoadSceneAsyncBoot", 0.150)
    time_row(t, runs, "LoadSceneAsync \"GamePlay\"", "BM_LoadSceneAsyncGamePlay", 0.150)
    time_row(t, runs, "first frame, whole process, headless", "BM_FirstFrameHeadless", 0.200)
    time_row(t, runs, "first frame, whole process, offscreen", "BM_FirstFrameOffscreen", 0.200)

    for name, label, budget in [("BM_PeakMemoryHeadless", "peak memory, headless 10 s run", 40.0),
                                ("BM_PeakMemoryOffscreen", "peak memory, offscreen 10 s run", 150.0)]:
        why = problem(runs, name)
        if why:
            t.add(label, why, "%.0f MB" % budget, "-")
            continue
        mb = runs[name].get("peak_MB", 0.0)
        t.add(label, "%.1f MB" % mb, "%.0f MB" % budget, verdict(mb <= budget))

    # Frames of the firing view, in process.
    for name, label in [("BM_GamePlayFrameIdle", "gameplay frame, firing view idle"),
                        ("BM_GamePlayFrameMinigun", "gameplay frame, minigun semi-auto firing"),
                        ("BM_GamePlayFrameRevolverReload", "gameplay frame, staged revolver reload")]:
        time_row(t, runs, label, name, 50e-6)

    # Casings: the cost each live casing adds to a frame, which must not grow with their number.
    names = ["BM_GamePlayFrameCasings/%d" % n for n in (0, 10, 100, 1000)]
    whys = [problem(runs, n) for n in names]
    if any(whys):
        t.add("frame cost per live casing 10/100/1000", next(w for w in whys if w),
              "linear", "-")
    else:
        base = seconds(runs[names[0]])
        per = [(seconds(runs[names[i]]) - base) / n for i, n in ((1, 10), (2, 100), (3, 1000))]
        # Linear: each casing costs a frame the same whatever their number (2x of slack).
        ok = per[0] > 0 and per[1] <= 2.0 * per[0] and per[2] <= 2.0 * per[0]
        t.add("frame cost per live casing 10/100/1000",
              " / ".join(fmt_time(max(p, 0.0)) for p in per) + "  (x%.2f)" % (
                  per[2] / per[0] if per[0] > 0 else 0.0),
              "per casing <= 2x at 10", verdict(ok))

    why = problem(runs, "BM_ControlPressToAction")
    if why:
        t.add("control press to action (cost of its frames)", why, "report", "-")
    else:
        r = runs["BM_ControlPressToAction"]
        t.add("control press to action (cost of its frames)",
              "%s over %d frames" % (fmt_time(seconds(r)), int(r.get("frames", 0))), "report", "-")

    s = time_row(t, runs, "offscreen frame 1280x720 while firing", "BM_OffscreenFrameFiring", 0.008)
    if s is not None:
        share = runs["BM_OffscreenFrameFiring"].get("render_share", 0.0)
        t.rows[-1] = (t.rows[-1][0], t.rows[-1][1] + "  (render %.0f%%)" % (100.0 * share),
                      t.rows[-1][2], t.rows[-1][3])

    side_by_side(t, runs)

    for key, label in [("headless_menu", "instructions per headless frame (menus)"),
                       ("headless_firing", "instructions per headless frame (firing)")]:
        if key in counts:
            t.add(label + ", callgrind", counts[key], "report", "-")

    t.print()
    cpu = ""
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    print("\nmachine: %s, %s cores (nproc), load average %s; %s" % (
        cpu or "?", len(os.sched_getaffinity(0)), " ".join("%.1f" % x for x in os.getloadavg()),
        context.get("library_build_type", "") and "benchmark library " +
        context.get("library_build_type", "")))


if __name__ == "__main__":
    main()
