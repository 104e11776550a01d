#!/usr/bin/env python3
"""The Python package's array calls of this tree against an earlier tree's,
in ns per point, on sound inputs (no point breaks an input rule) and on the
warned mix (one point in eight below the checked temperatures), the inputs
bench/python_arrays.py uses.

Each round runs one process per tree, one after the other (the order
alternating from round to round); each process imports its own tree's
package, times every property on both inputs, and reports the fastest of
its repetitions. Printed per property and input: min, median and max over
the rounds for each tree, and the ratio of the medians (ours / theirs).

Usage: python_arrays_against.py OURS_SOURCE OURS_LIBRARY THEIRS_SOURCE THEIRS_LIBRARY
                                [--rounds 5] [--points 1000000] [--repeats 7]

Each *_LIBRARY is the libewmix.so.1 its package loads (EWMIX_LIBRARY), in
the build tree that holds that package's compiled array loops. An earlier
tree is built in a throwaway worktree, for instance

    git worktree add --detach /tmp/cf6f7da cf6f7da
    cmake --preset default -S /tmp/cf6f7da
    cmake --build /tmp/cf6f7da/build/default --target ewmix_x86_64_v3 ewmix_ufuncs

and timed on the copy this processor would run (x86-64-v3/libewmix.so.1
there, which has no v4 copy; that tree's package looks for its loops in
python/ewmix beside the library, so link x86-64-v3/python to ../python).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

# Run inside each tree's package: the same inputs as bench/python_arrays.py.
TIMING = r"""
import json, sys, time, warnings
import numpy as np
import ewmix
points, repeats = int(sys.argv[1]), int(sys.argv[2])
library = ewmix.library()
# The compiled loops (array_extension in older trees): without them the
# figures would be the per-point path's.
if getattr(library, "array_loops", None) is None and \
        getattr(library, "array_extension", None) is None:
    sys.exit("no compiled array loops for " + library.path)
i = np.arange(points)
x1 = (i % 1001).astype(float) / 1000.0
inputs = {"sound": (283.15 + (i % 1000).astype(float) * 0.07, x1, 1.0 - x1),
          "warned": (273.15 + (i % 1000).astype(float) * 0.08, x1, 1.0 - x1)}
calls = {"viscosity": lambda t, a, b: ewmix.viscosity(t, a, b),
         "mean molar mass": lambda t, a, b: ewmix.mean_molar_mass(a, b),
         "density": lambda t, a, b: ewmix.density(t, a, b),
         "enthalpy": lambda t, a, b: ewmix.enthalpy(t, a, b)}
warnings.simplefilter("ignore")
found = {}
for name, call in calls.items():
    for kind, args in inputs.items():
        best = None
        for _ in range(repeats):
            start = time.perf_counter_ns()
            call(*args)
            elapsed = time.perf_counter_ns() - start
            best = elapsed if best is None or elapsed < best else best
        found[name + "/" + kind] = best / points
print(json.dumps(found))
"""


def run(source, library, points, repeats):
    # The package's folder: hosts/python in this tree, python/ in older ones.
    package = next(p for p in (os.path.join(source, "hosts", "python"),
                               os.path.join(source, "python")) if os.path.isdir(p))
    env = dict(os.environ, EWMIX_LIBRARY=library, PYTHONPATH=package,
               PYTHONDONTWRITEBYTECODE="1")
    out = subprocess.run([sys.executable, "-c", TIMING, str(points), str(repeats)],
                         env=env, check=True, capture_output=True, text=True).stdout
    return json.loads(out.splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    for name in ("ours_source", "ours_library", "theirs_source", "theirs_library"):
        parser.add_argument(name)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--repeats", type=int, default=7)
    args = parser.parse_args()
    trees = [(args.ours_source, args.ours_library), (args.theirs_source, args.theirs_library)]
    ours, theirs = [], []
    for r in range(args.rounds):
        order = [0, 1] if r % 2 == 0 else [1, 0]
        for which in order:
            (ours if which == 0 else theirs).append(
                run(*trees[which], args.points, args.repeats))
    print("ns per point, min / median / max of %d rounds, %d points, fastest of %d each"
          % (args.rounds, args.points, args.repeats))
    print(f"{'':24} {'ours':>22} {'theirs':>22} {'ratio':>6}")
    worst = 0.0
    for key in ours[0]:
        a = [r[key] for r in ours]
        b = [r[key] for r in theirs]
        cell = lambda v: f"{min(v):.2f} / {statistics.median(v):.2f} / {max(v):.2f}"
        ratio = statistics.median(a) / statistics.median(b)
        worst = max(worst, ratio)
        print(f"{key:24} {cell(a):>22} {cell(b):>22} {ratio:6.2f}")
    print("highest ratio of medians: %.2f" % worst)
    return 0


if __name__ == "__main__":
    sys.exit(main())
