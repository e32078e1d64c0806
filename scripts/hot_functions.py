#!/usr/bin/env python3
"""Writes the linker's order of the game's hot functions (cmake/hot-functions.txt) from callgrind
profiles (--demangle=no) of frames of play.

Usage: hot_functions.py PROGRAM PROFILE [PROFILE...] > cmake/hot-functions.txt

Each profile's functions of PROGRAM's own code come in the order of their cost in it, the first
profile's first; a function already listed by an earlier profile keeps its place. A function with
less than MIN_COST_SHARE of a profile's cost in the program is left out: it runs on a change of
scene or a press, not in the frames' steady work, and would only spread the rest out.
"""

import re
import sys
from collections import Counter

MIN_COST_SHARE = 1e-5  # of the profile's instructions in the program's own code


def functions_by_cost(profile: str, program: str) -> list[str]:
    objects: dict[str, str] = {}
    names: dict[str, str] = {}
    current_object = ""
    current_function = ""
    cost: Counter[str] = Counter()
    after_call = False
    with open(profile, encoding="utf-8", errors="replace") as f:
        for line in f:
            # "ob=(3) /path" names object 3 and enters it; "cob=" names the callee's only; later
            # mentions give the number alone. Functions ("fn=", "cfn=") the same way.
            m = re.match(r"(c?)(ob|fn)=\((\d+)\)(?: (.*))?", line.strip())
            if m:
                table = objects if m.group(2) == "ob" else names
                if m.group(4):
                    table[m.group(3)] = m.group(4)
                if not m.group(1):
                    if m.group(2) == "ob":
                        current_object = objects.get(m.group(3), "")
                    else:
                        current_function = names.get(m.group(3), "")
                continue
            if line.startswith("calls="):
                after_call = True  # the next cost line is the callee's, not this function's
                continue
            if line[:1] in "0123456789+-*":
                if after_call:
                    after_call = False
                    continue
                fields = line.split()
                if len(fields) >= 2 and current_object.endswith(program):
                    cost[current_function] += int(fields[-1])
    total = sum(cost.values())
    # callgrind marks a function's recursion depth with a suffix ("'2"): the code is the same.
    ordered: list[str] = []
    for name, c in cost.most_common():
        if c < total * MIN_COST_SHARE:
            break
        ordered.append(re.sub(r"'\d+$", "", name))
    return ordered


def sections(function: str) -> list[str]:
    # A constructor or destructor is named for the complete object (C1, D1) where the code sits
    # in the base object's section (C2, D2), which the first is an alias of.
    names = [function]
    for complete, base in (("C1E", "C2E"), ("C1I", "C2I"), ("D1E", "D2E")):
        if complete in function:
            names.append(function.replace(complete, base, 1))
    return [".text." + n for n in names]


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1].rsplit("/", 1)[-1]
    listed: list[str] = []
    seen: set[str] = set()
    for profile in sys.argv[2:]:
        for function in functions_by_cost(profile, program):
            for section in sections(function):
                if section not in seen:
                    seen.add(section)
                    listed.append(section)
    if not listed:
        print(f"hot_functions.py: no function of {program} in the profiles", file=sys.stderr)
        return 1
    # gold reads every line as a section name; these two name none.
    sys.stdout.write("# The order of the hot functions in optimised builds: cmake/HotOrder.cmake.\n"
                     "# Written by scripts/hot-functions.sh from profiles of frames of play.\n")
    sys.stdout.write("\n".join(listed) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
