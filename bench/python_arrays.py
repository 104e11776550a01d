"""The Python package's array calls against a C loop over the exported
routines, in ns per point, side by side:

  (a) numpy: one property call on numpy arrays of every point, on sound
      inputs (no point breaks an input rule) and on the warned mix (one
      point in eight below the checked temperatures, each warned of);
  (b) C: a host's loop calling the routine through the pointer dlsym gave,
      over the same points in the same layout (contiguous arrays of T, x(1),
      x(2) and of the results; bench/python_arrays_driver.c), once for each
      instruction-set copy of the library (baseline, x86-64-v3, x86-64-v4,
      those this processor runs), all in the same runs of one process;
  (c) loops: the package's array loops called from C over the same arrays,
      without the input rules' check and with it on sound inputs: the
      difference is what the check costs.

Each round times all of them, one after the other, each the fastest of its
runs; the figures are min / median / max over the rounds, and each ratio is
taken within a round (numpy and the C loops of the same round), then its
min / median / max over the rounds. One call per point on lists is timed
once, for scale.

Run by hand (or `cmake --build <build> --target bench_python_arrays`):

  EWMIX_LIBRARY=build/default/libewmix.so.1 PYTHONPATH=hosts/python \\
      taskset -c 2,3 /usr/bin/python3 bench/python_arrays.py \\
      build/default/bench/python_arrays_driver

Aims: numpy's viscosity at most 0.4 times each copy's C loop, the three
cheap properties at most 0.5 times, on sound inputs; the check at most 1 ns
per point.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import time
import warnings

import numpy as np

import ewmix
from ewmix import _loader, _rules

ROUTINES = [  # (property, routine, call, aim against each C loop)
    ("viscosity", "SU55IF_PULVISC", lambda t, x1, x2: ewmix.viscosity(t, x1, x2), 0.4),
    ("mean molar mass", "SU55IF_PULAVMOLW", lambda t, x1, x2: ewmix.mean_molar_mass(x1, x2), 0.5),
    ("density", "SU55IF_PULDMASS", lambda t, x1, x2: ewmix.density(t, x1, x2), 0.5),
    ("enthalpy", "SU55IF_PULENTH", lambda t, x1, x2: ewmix.enthalpy(t, x1, x2), 0.5),
]
CHECK_LIMIT_NS = 1.0


def inputs(points, sound=False):
    """What the C driver fills its arrays with, element for element: T
    from 273.15 K, so that one point in eight breaks the input rules (below
    283.15 K) and is warned of; or, `sound`, T from 283.15 K, where none
    does (the driver's --sound)."""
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


def library_copies(path):
    """{name: file} of the library's copies beside the loaded one: the
    baseline, and each x86-64 level this processor runs, in a build tree's
    <level>/ or an installed tree's glibc-hwcaps/<level>/."""
    folder = os.path.dirname(os.path.realpath(path))
    if os.path.basename(os.path.dirname(folder)) == "glibc-hwcaps":
        folder = os.path.dirname(os.path.dirname(folder))
    elif os.path.basename(folder) in _loader.HWCAPS_LEVELS:
        folder = os.path.dirname(folder)
    copies = {"baseline": os.path.join(folder, "libewmix.so.1")}
    for level in reversed(_loader.hwcaps_levels()):
        for place in (os.path.join(folder, level), os.path.join(folder, "glibc-hwcaps", level)):
            if os.path.isfile(os.path.join(place, "libewmix.so.1")):
                copies[level] = os.path.join(place, "libewmix.so.1")
                break
    return copies


def c_ns_per_point(driver, routine, copies, points, runs):
    """({copy: ns/point of its C loop}, loops without the check, with it),
    on sound inputs, from one run of the driver."""
    rules = [_rules.T_NOT_ABOVE, _rules.T_LOW, _rules.T_HIGH, _rules.FRACTION_LOW,
             _rules.FRACTION_HIGH, _rules.SUM_TOLERANCE]
    files = list(copies.values())
    command = [driver, files[0], routine, str(points), str(runs), "--sound"]
    for other in files[1:]:
        command += ["--also", other]
    command += ["--loops", ewmix.library().array_loops] + [repr(r) for r in rules]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    figures = [float(v) for v in re.findall(r"^([0-9.]+) ns/point", output, re.MULTILINE)]
    loops, checked = figures[len(files)], figures[len(files) + 2]
    return dict(zip(copies, figures[:len(files)])), loops, checked


def spread(values, digits=2):
    return "%.*f / %.*f / %.*f" % (digits, min(values), digits, statistics.median(values),
                                   digits, max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("driver", help="the built bench/python_arrays_driver")
    parser.add_argument("--points", type=int, default=1000000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--runs", type=int, default=7, help="runs per figure and round")
    parser.add_argument("--per-point-points", type=int, default=10000,
                        help="points of the (slow) per-point path's run")
    args = parser.parse_args()

    library = ewmix.library()
    if library.array_loops is None:
        sys.exit("no array loops: the array path would be the per-point one")
    copies = library_copies(library.path)
    print("library: %s\nloops:   %s\nC loops: %s" % (
        library.path, library.array_loops,
        ", ".join("%s %s" % (name, path) for name, path in copies.items())))
    print("%d points, %d rounds, each figure the fastest of %d runs; min / median / max over "
          "the rounds\n" % (args.points, args.rounds, args.runs))
    sound = inputs(args.points, sound=True)
    warned = inputs(args.points)
    lists = [a[:args.per_point_points].tolist() for a in warned]
    # The warned mix breaks a rule on purpose: its warnings are part of
    # what an array call costs.
    warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
    warnings.simplefilter("ignore", ewmix.RangeWarning)
    missed, slow_check = [], []
    ratio_rows = []
    header = "%-16s %20s %20s" % ("ns per point", "numpy, sound", "numpy, warned")
    header += "".join(" %20s" % ("C loop, " + name) for name in copies)
    header += " %20s %9s" % ("check (loops)", "per point")
    print(header)
    for name, routine, call, aim in ROUTINES:
        figures = {"sound": [], "warned": [], "check": []}
        figures.update({copy: [] for copy in copies})
        ratios = {copy: [] for copy in copies}
        for _ in range(args.rounds):
            s = fastest_ns_per_point(call, sound, args.points, args.runs)
            w = fastest_ns_per_point(call, warned, args.points, args.runs)
            c, loops, checked = c_ns_per_point(args.driver, routine, copies, args.points,
                                               args.runs)
            figures["sound"].append(s)
            figures["warned"].append(w)
            figures["check"].append(checked - loops)
            for copy, ns in c.items():
                figures[copy].append(ns)
                ratios[copy].append(s / ns)
        point = fastest_ns_per_point(call, lists, args.per_point_points, 3)
        row = "%-16s %20s %20s" % (name, spread(figures["sound"]), spread(figures["warned"]))
        row += "".join(" %20s" % spread(figures[copy]) for copy in copies)
        row += " %20s %9.0f" % (spread(figures["check"]), point)
        print(row)
        ratio_rows.append((name, aim, ratios))
        if any(statistics.median(r) > aim for copy, r in ratios.items() if copy != "baseline"):
            missed.append(name)
        if statistics.median(figures["check"]) > CHECK_LIMIT_NS:
            slow_check.append(name)
    print("\n%-16s" % "numpy (sound) / C loop" + "".join(" %20s" % name for name in copies)
          + " %6s" % "aim")
    for name, aim, ratios in ratio_rows:
        print("%-16s" % name + "".join(" %20s" % spread(ratios[copy], 3) for copy in copies)
              + " %6.1f" % aim)
    print("\nnumpy within its aim of every x86-64 level's C loop: %s" % (
        "all" if not missed else "all but " + ", ".join(missed)))
    print("the input rules' check within %g ns per point: %s" % (
        CHECK_LIMIT_NS, "all" if not slow_check else "all but " + ", ".join(slow_check)))
    return 1 if missed or slow_check else 0


if __name__ == "__main__":
    sys.exit(main())
