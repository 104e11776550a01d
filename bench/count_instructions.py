#!/usr/bin/env python3
"""Instructions per call of each routine against its inline baseline.

Runs bench/instruction_driver under callgrind and reads the inclusive
instruction counts of its library_<routine> and inline_<routine> functions.
Usage: count_instructions.py path/to/instruction_driver
"""
import sys

from callgrind_counts import inclusive_counts

CALLS = 100000
ROUTINES = ["avmolw", "dmass", "enth", "visc"]


def main():
    names = "|".join(ROUTINES)
    counts = inclusive_counts(sys.argv[1], rf"((?:library|inline|v3)_(?:{names}))(?:\(|\s|$)")
    print(f"{'routine':10} {'library':>10} {'inline':>10} {'ratio':>7}   (instructions per call)")
    for r in ROUTINES:
        lib, inl = counts.get(f"library_{r}"), counts.get(f"inline_{r}")
        if lib is None or inl is None:
            print(f"{r:10} not found in the callgrind report")
            continue
        print(f"{r:10} {lib / CALLS:10.1f} {inl / CALLS:10.1f} {lib / inl:7.2f}")
    # The x86-64-v3 copy against the baseline library, where the driver ran it.
    if any(f"v3_{r}" in counts for r in ROUTINES):
        print(f"\n{'routine':10} {'x86-64-v3':>10} {'baseline':>10} {'ratio':>7}")
        for r in ROUTINES:
            v3, lib = counts.get(f"v3_{r}"), counts.get(f"library_{r}")
            if v3 is not None and lib is not None:
                print(f"{r:10} {v3 / CALLS:10.1f} {lib / CALLS:10.1f} {v3 / lib:7.2f}")


if __name__ == "__main__":
    main()
