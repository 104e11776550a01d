"""The Python package's array calls against the same calls from C and
against its per-point path, in ns per point, fastest of several runs:

  (a) C: a loop calling the routine through the pointer dlsym gave
      (bench/python_arrays_driver.c), over the same inputs;
  (b) loops: the package's array loops called from C over the same
      arrays, without the input rules' check and with it (the difference is
      the check's cost, with the points that break a rule noted); and with
      it on inputs that break none (T moved into the checked range), where
      the check is the only difference;
  (c) arrays: one property call on numpy arrays of every point;
  (d) per point: the same call on lists, one ctypes call per point.

Run by hand (or `cmake --build <build> --target bench_python_arrays`):

  EWMIX_LIBRARY=build/default/libewmix.so.1 PYTHONPATH=hosts/python \\
      /usr/bin/python3 bench/python_arrays.py build/default/bench/python_arrays_driver

The array path is meant to cost at most 1.5 times the C loop on inputs
that break no rule (the columns "sound"), and the check at most 1 ns per
point there; the columns before them are the same with one point in eight
warned of.
"""

import argparse
import os
import re
import subprocess
import sys
import time
import warnings

import numpy as np

import ewmix
from ewmix import _rules

ROUTINES = [  # (property, routine, call)
    ("viscosity", "SU55IF_PULVISC", lambda t, x1, x2: ewmix.viscosity(t, x1, x2)),
    ("mean molar mass", "SU55IF_PULAVMOLW", lambda t, x1, x2: ewmix.mean_molar_mass(x1, x2)),
    ("density", "SU55IF_PULDMASS", lambda t, x1, x2: ewmix.density(t, x1, x2)),
    ("enthalpy", "SU55IF_PULENTH", lambda t, x1, x2: ewmix.enthalpy(t, x1, x2)),
]
LIMIT = 1.5
CHECK_LIMIT_NS = 1.0


def inputs(points, sound=False):
    """What the C driver fills its arrays with, element for element: T
    from 273.15 K, so that one point in eight breaks the input rules (below
    283.15 K) and is warned of; or, `sound`, T from 283.15 K, as the
    driver's last run has it."""
    i = np.arange(points)
    if sound:
        t = 283.15 + (i % 1000).astype(float) * 0.07
    else:
        t = 273.15 + (i % 1000).astype(float) * 0.08
    x1 = (i % 1001).astype(float) / 1000.0
    return t, x1, 1.0 - x1


def fastest_ns_per_point(call, args, points, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter_ns()
        call(*args)
        elapsed = time.perf_counter_ns() - start
        best = elapsed if best is None or elapsed < best else best
    return best / points


def c_ns_per_point(driver, routine, points, runs):
    """(C loop, the loops without the check, with it, with it on sound
    inputs), ns/point."""
    rules = [_rules.T_NOT_ABOVE, _rules.T_LOW, _rules.T_HIGH, _rules.FRACTION_LOW,
             _rules.FRACTION_HIGH, _rules.SUM_TOLERANCE]
    output = subprocess.run([driver, ewmix.library().path, routine, str(points), str(runs),
                             ewmix.library().array_loops] + [repr(r) for r in rules],
                            check=True, capture_output=True, text=True).stdout
    return [float(v) for v in re.findall(r"^([0-9.]+) ns/point", output, re.MULTILINE)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("driver", help="the built bench/python_arrays_driver")
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--per-point-points", type=int, default=100000,
                        help="points of the (slow) per-point path's runs")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    library = ewmix.library()
    if library.array_loops is None:
        sys.exit("no array loops: the array path would be the per-point one")
    print("library: %s\nloops:   %s" % (library.path, library.array_loops))
    print("%d points (per point: %d), fastest of %d runs\n"
          % (args.points, args.per_point_points, args.runs))
    arrays = inputs(args.points)
    lists = [a[:args.per_point_points].tolist() for a in arrays]
    sound_arrays = inputs(args.points, sound=True)
    print("%-16s %7s %7s %7s %7s %7s %7s %9s %8s %8s %7s" % (
        "ns per point", "C", "loops", "checked", "sound", "arrays", "sound", "per point",
        "arrays/C", "sound/C", "pt/arr"))
    missed = []
    slow_check = []
    # The bench's inputs break a rule on purpose (T below 283.15 K): the
    # warnings are part of what an array call costs.
    warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
    for name, routine, call in ROUTINES:
        c, loops, checked, sound = c_ns_per_point(args.driver, routine, args.points, args.runs)
        array = fastest_ns_per_point(call, arrays, args.points, args.runs)
        sound_array = fastest_ns_per_point(call, sound_arrays, args.points, args.runs)
        point = fastest_ns_per_point(call, lists, args.per_point_points,
                                     max(1, min(args.runs, 3)))
        print("%-16s %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %9.1f %8.2f %8.2f %7.0f" % (
            name, c, loops, checked, sound, array, sound_array, point, array / c,
            sound_array / c, point / array))
        if sound_array / c > LIMIT:
            missed.append(name)
        if sound - loops > CHECK_LIMIT_NS:
            slow_check.append(name)
    print("\narrays of sound inputs within %gx of C: %s" % (LIMIT, "all" if not missed else
                                             "all but " + ", ".join(missed)))
    print("the input rules' check on sound inputs within %g ns per point: %s" % (
        CHECK_LIMIT_NS, "all" if not slow_check else "all but " + ", ".join(slow_check)))
    return 1 if missed or slow_check else 0


if __name__ == "__main__":
    sys.exit(main())
