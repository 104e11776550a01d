"""Run by the virtual environment's interpreter after the wheel is installed:
the package and its library come from the environment, and each property
function gives the golden values bit for bit, on floats and (with the
system's numpy) on arrays, through the array loops inside the package.

    python check_wheel.py <hosts/python/tests/golden.py>
"""

import importlib.util
import os
import sys

import warnings

import ewmix

# The golden table holds inputs outside the correlations' range on purpose.
warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)

site = os.path.realpath(sys.prefix)
package = os.path.realpath(os.path.dirname(ewmix.__file__))
library = os.path.realpath(ewmix.library().path)
for what, path in (("the package", package), ("the library", library)):
    if not path.startswith(site + os.sep):
        sys.exit("%s is %s, outside the environment %s" % (what, path, site))
# The copy of the highest x86-64 level this processor runs that the wheel
# carries (x86-64-v4 with AVX-512, x86-64-v3 with AVX2 and FMA); elsewhere the
# baseline copy beside the package's modules.
from ewmix import _loader  # noqa: E402
folders = [os.path.join(package, "glibc-hwcaps", level) for level in _loader.hwcaps_levels()]
carried = [folder for folder in folders if os.path.isdir(folder)]
expected_folder = carried[0] if carried else package
if os.path.dirname(library) != expected_folder:
    sys.exit("the library %s is not %s/%s" % (library, expected_folder,
                                             os.path.basename(library)))
print("this processor runs %s: the wheel's package loads %s"
      % (", ".join(_loader.hwcaps_levels()) or "the baseline only", library))

spec = importlib.util.spec_from_file_location("golden", sys.argv[1])
golden = importlib.util.module_from_spec(spec)
spec.loader.exec_module(golden)

FUNCTIONS = {
    "SU55IF_PULAVMOLW": lambda t, x1, x2: ewmix.mean_molar_mass(x1, x2),
    "SU55IF_PULDMASS": ewmix.density,
    "SU55IF_PULENTH": ewmix.enthalpy,
    "SU55IF_PULVISC": ewmix.viscosity,
}
failures = []
checked = set()
for routine, t, x1, x2, count, expected in golden.cases():
    if count != 2:
        continue  # the functions always pass both components
    got = FUNCTIONS[routine](t, x1, x2)
    checked.add(routine)
    if got.hex() != expected.hex():
        failures.append("%s(%r, %r, %r) = %s, expected %s"
                        % (routine, t, x1, x2, got.hex(), expected.hex()))
# The molar masses, ethanol then water, kg/kmol.
masses = [m.hex() for m in ewmix.molar_masses()]
if masses != [m.hex() for m in golden.molar_masses()]:
    failures.append("molar_masses() = %s" % masses)
if checked != set(FUNCTIONS):
    failures.append("no golden case for %s" % sorted(set(FUNCTIONS) - checked))

# The array calls, with the system's numpy: the array loops come from the
# package inside the environment, and give every golden value at once.
try:
    import numpy
except ImportError:
    numpy = None
    print("no numpy in this environment: the array calls are not checked")
if numpy is not None:
    loops = ewmix.library().array_loops
    if loops is None or os.path.dirname(os.path.realpath(loops)) != package:
        failures.append("the array calls run in %s, not in the array loops inside %s"
                        % (loops, package))
    for routine, call in FUNCTIONS.items():
        rows = [c for c in golden.cases() if c[0] == routine and c[4] == 2]
        t, x1, x2 = (numpy.array([c[i] for c in rows]) for i in (1, 2, 3))
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", ewmix.RangeWarning)
            got = call(t, x1, x2)
        for row, value in zip(rows, got.tolist()):
            if value.hex() != row[5].hex():
                failures.append("%s on arrays at (%r, %r, %r) = %s, expected %s"
                                % (routine, row[1], row[2], row[3], value.hex(), row[5].hex()))
    # An array call on 10^5 points: each the value of its per-point call.
    t = numpy.linspace(263.15, 373.15, 100000)
    x1 = numpy.linspace(0.0, 1.0, 100000)[::-1]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ewmix.RangeWarning)
        for name, call in FUNCTIONS.items():
            got = call(t, x1, None)
            expected = [call(float(a), float(b), None) for a, b in zip(t, x1)]
            if [v.hex() for v in got.tolist()] != [v.hex() for v in expected]:
                failures.append("%s on 10^5 points differs from its per-point calls" % name)

# A warning, as a user meets it: the point and the rule it breaks.
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    ewmix.enthalpy(400.0, 0.5)
caught = [w.message for w in caught if w.category is ewmix.PhysicalRangeWarning]
if len(caught) != 1 or getattr(caught[0], "rules", None) != ["t_outside_checked"] \
        or "400 K" not in str(caught[0]):
    failures.append("enthalpy at 400 K warned %s" % [str(w) for w in caught])
if not os.path.isfile(ewmix.ACCURACY) or not ewmix.ACCURACY.startswith(package):
    failures.append("the accuracy notes the warnings point to are not in the package: %s"
                    % ewmix.ACCURACY)

# The command line, run as a user runs it.
import subprocess  # noqa: E402
command = [sys.executable, "-m", "ewmix", "value", "enthalpy", "298.15", "0.5"]
output = subprocess.run(command, capture_output=True, text=True, cwd=os.sep)
if (output.returncode, output.stdout) != (0, repr(ewmix.enthalpy(298.15, 0.5)) + "\n"):
    failures.append("%s: %r" % (" ".join(command[1:]), output))

if failures:
    sys.exit("\n".join(failures))
print("Python %s, numpy %s: the wheel's ewmix %s from %s, library %s: all golden values%s, "
      "a warning, python -m ewmix"
      % (sys.version.split()[0], numpy.__version__ if numpy is not None else "none",
         ewmix.__version__, package, library,
         ", on floats and on arrays, 10^5 points against their per-point calls"
         if numpy is not None else ""))
