#!/usr/bin/env python3
"""The Python package's array calls of this tree against an earlier tree's,
in ns per point: bench/python_arrays.py of each, run one after the other in
turn, ROUNDS times, each run the fastest of its own repetitions; the median
of the rounds per property, and ours over theirs.

Usage: python_arrays_against.py OURS_SOURCE OURS_LIBRARY THEIRS_SOURCE THEIRS_LIBRARY
                                [--rounds 5] [--points 1000000]

Each *_LIBRARY is the libewmix.so.1 its package loads (EWMIX_LIBRARY), in a
build tree that has python/ewmix/_ufuncs*.so beside it and
bench/python_arrays_driver.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys


def run(source, library, points):
    build = os.path.dirname(library)
    while not os.path.exists(os.path.join(build, "bench", "python_arrays_driver")):
        parent = os.path.dirname(build)
        if parent == build:
            sys.exit("no bench/python_arrays_driver above " + library)
        build = parent
    # The package's folder: hosts/python in this tree, python/ in older ones.
    package = next(p for p in (os.path.join(source, "hosts", "python"),
                               os.path.join(source, "python")) if os.path.isdir(p))
    env = dict(os.environ, EWMIX_LIBRARY=library, PYTHONPATH=package,
               PYTHONDONTWRITEBYTECODE="1")
    out = subprocess.run([sys.executable, os.path.join(source, "bench", "python_arrays.py"),
                          os.path.join(build, "bench", "python_arrays_driver"),
                          "--points", str(points), "--per-point-points", "1000"],
                         env=env, check=False, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r"^(viscosity|mean molar mass|density|enthalpy)\s+([0-9.]+)\s+([0-9.]+)",
                     line)
        if m:
            found[m.group(1)] = float(m.group(3))
    return found


def main():
    parser = argparse.ArgumentParser()
    for name in ("ours_source", "ours_library", "theirs_source", "theirs_library"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--points", type=int, default=1000000)
    args = parser.parse_args()
    ours, theirs = [], []
    for _ in range(args.rounds):
        ours.append(run(args.ours_source, args.ours_library, args.points))
        theirs.append(run(args.theirs_source, args.theirs_library, args.points))
    print(f"{'ns per point':16} {'ours':>24} {'theirs':>24} {'ratio':>6}   "
          f"(median (min-max) of {args.rounds} rounds)")
    for name in ("mean molar mass", "density", "enthalpy", "viscosity"):
        a = [r[name] for r in ours if name in r]
        b = [r[name] for r in theirs if name in r]
        if not a or not b:
            continue
        cell = lambda v: f"{statistics.median(v):7.2f} ({min(v):.2f}-{max(v):.2f})"
        print(f"{name:16} {cell(a):>24} {cell(b):>24} "
              f"{statistics.median(a) / statistics.median(b):6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
