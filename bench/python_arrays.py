"""The Python package's array calls against the same calls from C and
against its per-point path, in ns per point, fastest of several runs:

  (a) C: a loop calling the routine through the pointer dlsym gave
      (bench/python_arrays_driver.c), over the same inputs;
  (b) arrays: one property call on numpy arrays of every point;
  (c) per point: the same call on lists, one ctypes call per point.

Run by hand (or `cmake --build <build> --target bench_python_arrays`):

  EWMIX_LIBRARY=build/default/libewmix.so.1 PYTHONPATH=hosts/python \\
      /usr/bin/python3 bench/python_arrays.py build/default/bench/python_arrays_driver

The array path is meant to cost at most three times the C loop.
"""

import argparse
import os
import re
import subprocess
import sys
import time

import numpy as np

import ewmix

ROUTINES = [  # (property, routine, call)
    ("viscosity", "SU55IF_PULVISC", lambda t, x1, x2: ewmix.viscosity(t, x1, x2)),
    ("mean molar mass", "SU55IF_PULAVMOLW", lambda t, x1, x2: ewmix.mean_molar_mass(x1, x2)),
    ("density", "SU55IF_PULDMASS", lambda t, x1, x2: ewmix.density(t, x1, x2)),
    ("enthalpy", "SU55IF_PULENTH", lambda t, x1, x2: ewmix.enthalpy(t, x1, x2)),
]
LIMIT = 3.0


def inputs(points):
    """What the C driver fills its arrays with, element for element."""
    i = np.arange(points)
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
    output = subprocess.run([driver, ewmix.library().path, routine, str(points), str(runs)],
                            check=True, capture_output=True, text=True).stdout
    return float(re.match(r"([0-9.]+) ns/point", output).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("driver", help="the built bench/python_arrays_driver")
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--per-point-points", type=int, default=100000,
                        help="points of the (slow) per-point path's runs")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    library = ewmix.library()
    if library.array_extension is None:
        sys.exit("no compiled array loops: the array path would be the per-point one")
    print("library:   %s\nextension: %s" % (library.path, library.array_extension))
    print("%d points (per point: %d), fastest of %d runs\n"
          % (args.points, args.per_point_points, args.runs))
    arrays = inputs(args.points)
    lists = [a[:args.per_point_points].tolist() for a in arrays]
    print("%-16s %9s %9s %11s %9s %11s" % ("ns per point", "C", "arrays", "per point",
                                            "arrays/C", "point/array"))
    missed = []
    for name, routine, call in ROUTINES:
        c = c_ns_per_point(args.driver, routine, args.points, args.runs)
        array = fastest_ns_per_point(call, arrays, args.points, args.runs)
        point = fastest_ns_per_point(call, lists, args.per_point_points,
                                     max(1, min(args.runs, 3)))
        print("%-16s %9.2f %9.2f %11.1f %9.2f %11.0f" % (name, c, array, point, array / c,
                                                         point / array))
        if array / c > LIMIT:
            missed.append(name)
    print("\narrays within %gx of C: %s" % (LIMIT, "all" if not missed else
                                             "all but " + ", ".join(missed)))
    return 1 if "viscosity" in missed else 0


if __name__ == "__main__":
    sys.exit(main())
