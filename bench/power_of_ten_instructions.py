#!/usr/bin/env python3
"""Instructions per call of power_of_ten against pow(10, x) and exp10(x).

Runs bench/power_of_ten_instructions under callgrind and reads the inclusive
instruction counts of its <function>_<range> functions (100000 calls each).
Usage: power_of_ten_instructions.py path/to/power_of_ten_instructions
"""
import sys

from callgrind_counts import inclusive_counts

CALLS = 100000


def main():
    counts = inclusive_counts(sys.argv[1],
                              r"((?:ours|oursv3|pow|exp10)_(?:realistic|whole))\(\)")
    print(f"{'range':10} {'ours':>8} {'pow':>8} {'exp10':>8} {'ours/pow':>9} {'ours/exp10':>11}"
          "   (instructions per call)")
    for rng in ("realistic", "whole"):
        o, p, e = (counts.get(f"{f}_{rng}") for f in ("ours", "pow", "exp10"))
        if None in (o, p, e):
            print(f"{rng:10} not found in the callgrind report")
            continue
        print(f"{rng:10} {o / CALLS:8.1f} {p / CALLS:8.1f} {e / CALLS:8.1f} {o / p:9.3f} {o / e:11.3f}")
    # The x86-64-v3 build of the same source, where the driver has it.
    if any(f"oursv3_{rng}" in counts for rng in ("realistic", "whole")):
        print(f"\n{'range':10} {'x86-64-v3':>10} {'baseline':>9} {'v3/base':>8} {'v3/pow':>7}"
              f" {'v3/exp10':>9}")
        for rng in ("realistic", "whole"):
            v, o, p, e = (counts.get(f"{f}_{rng}") for f in ("oursv3", "ours", "pow", "exp10"))
            if None in (v, o, p, e):
                continue
            print(f"{rng:10} {v / CALLS:10.1f} {o / CALLS:9.1f} {v / o:8.3f} {v / p:7.3f} {v / e:9.3f}")


if __name__ == "__main__":
    main()
