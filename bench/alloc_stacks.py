#!/usr/bin/env python3
"""Groups the allocation stacks a benchmark traced (BENCH_ALLOC_TRACE=1, on stderr) and names
their frames with addr2line: the most frequent stacks first, with their count.

    BENCH_ALLOC_TRACE=1 build-bench/bench/gunsim_bench --benchmark_filter=... 2>trace.txt
    bench/alloc_stacks.py trace.txt build-bench/bench/gunsim_bench [depth]
"""
import collections
import subprocess
import sys


def main():
    trace, binary = sys.argv[1], sys.argv[2]
    depth = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    stacks = collections.Counter()
    for line in open(trace, errors="replace"):
        if line.startswith("alloc "):
            stacks[tuple(line.split()[1:1 + depth])] += 1
    own = binary.rsplit("/", 1)[-1]
    addresses = sorted({f.split("+")[1] for s in stacks for f in s if f.startswith(own + "+")})
    names = {}
    if addresses:
        out = subprocess.run(["addr2line", "-f", "-C", "-s", "-e", binary] + addresses,
                             capture_output=True, text=True).stdout.splitlines()
        for i, a in enumerate(addresses):
            fn, where = out[2 * i], out[2 * i + 1]
            names[a] = f"{fn[:90]} ({where})"
    total = sum(stacks.values())
    print(f"{total} allocations, {len(stacks)} stacks")
    for stack, n in stacks.most_common():
        print(f"{n:6d}")
        for f in stack:
            module, _, a = f.partition("+")
            print("        " + (names.get(a, f) if module == own else f))


if __name__ == "__main__":
    main()
