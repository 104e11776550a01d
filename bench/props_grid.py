"""ewmix-props on a grid of 10^6 points with every property as CSV, against
a baseline build of the tool, side by side: the two programs run in turn,
each the same number of times, and the fastest run of each counts. Their
outputs must be identical, byte for byte.

  python3 bench/props_grid.py BASELINE_PROPS NEW_PROPS [--runs N]

BASELINE_PROPS is ewmix-props built from the revision to compare with (for
example from a `git worktree` of it, built into a folder of its own), and
NEW_PROPS this build's. Both load the library beside NEW_PROPS, so only the
tool differs. Prints ns per point for each and their ratio; run by hand or
as the target bench_props_grid (configured with -DEWMIX_PROPS_BASELINE=<path>), never by
ctest.
"""

import argparse
import hashlib
import os
import subprocess
import sys
import time

# 1001 temperatures by 999 ethanol fractions, all inside the range the
# correlations were compared in (no warnings): 999,999 points.
GRID = ["--T", "283.15:353.15:0.07", "--x1", "0.001:0.999:0.001", "--csv", "--properties",
        "molar-masses,mean-molar-mass,density,enthalpy,viscosity"]
POINTS = 1001 * 999


def timed_run(program, library):
    """Seconds for one run, its output thrown away."""
    start = time.perf_counter()
    subprocess.run([program, *GRID, "--library", library], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def output_digest(program, library):
    digest = hashlib.sha256()
    process = subprocess.Popen([program, *GRID, "--library", library],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    for block in iter(lambda: process.stdout.read(1 << 20), b""):
        digest.update(block)
    if process.wait() != 0:
        raise SystemExit("%s failed with %d" % (program, process.returncode))
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("baseline")
    parser.add_argument("new")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--library", help="the library both load (default: beside NEW)")
    args = parser.parse_args()
    library = args.library or os.path.join(os.path.dirname(os.path.abspath(args.new)),
                                           "libewmix.so.1")
    if output_digest(args.baseline, library) != output_digest(args.new, library):
        print("the two programs print different output")
        return 1
    best = {"baseline": float("inf"), "new": float("inf")}
    for _ in range(args.runs):
        for name in ("baseline", "new"):
            best[name] = min(best[name], timed_run(getattr(args, name), library))
    for name in ("baseline", "new"):
        print("%-8s %7.1f ns per point" % (name, best[name] / POINTS * 1e9))
    print("new / baseline: %.3f (output identical, %d points, fastest of %d runs each)"
          % (best["new"] / best["baseline"], POINTS, args.runs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
