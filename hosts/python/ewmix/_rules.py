"""Input the correlations give no meaning to: the four rules ewmix-props
warns by, read from the same file (input-rules.json, shipped beside this
package; data/input-rules.json in the source tree). The library computes
such input all the same, and so does the package, with one
PhysicalRangeWarning per call."""

import json
import os

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_PLACES = (os.path.join(_PACKAGE_DIR, "input-rules.json"),
           os.path.join(_PACKAGE_DIR, "..", "..", "..", "data", "input-rules.json"))


class PhysicalRangeWarning(UserWarning):
    """An input the correlations give no meaning to: T at or below 0 K, T
    outside the range the correlations were compared with reference data
    in (docs/accuracy.md), a mole fraction outside [0, 1], or two that do
    not sum to 1 beyond rounding. The value is computed all the same.

    An array or list call warns once for all its points: `count` is how
    many points break a rule and `indices` which, as numpy.nonzero gives
    them (a tuple of one list for a list call)."""


def _read():
    for place in _PLACES:
        if os.path.isfile(place):
            with open(place, encoding="utf-8") as f:
                return json.load(f)
    raise FileNotFoundError("the package's input-rules.json is missing: " + ", ".join(_PLACES))


RULES = _read()
T_NOT_ABOVE = float(RULES["temperature_at_or_below_K"])
T_LOW = float(RULES["temperature_checked_low_K"])
T_HIGH = float(RULES["temperature_checked_high_K"])
FRACTION_LOW = float(RULES["fraction_low"])
FRACTION_HIGH = float(RULES["fraction_high"])
SUM_TOLERANCE = float(RULES["fraction_sum_tolerance"])
MAX_POINTS = int(RULES["max_points"])

# The rules by name, as a warning lists them.
AT_OR_BELOW_ZERO = "T at or below 0 K"
OUTSIDE_CHECKED = "T outside %r to %r K, where the correlations were compared with " \
                  "reference data" % (T_LOW, T_HIGH)
FRACTION_OUTSIDE = "a mole fraction outside [0, 1]"
SUM_NOT_ONE = "mole fractions that do not sum to 1"


def broken(t, x1, x2):
    """The rules one point breaks, in order; t None (no temperature) is
    not checked. The comparisons are ewmix-props' own: a NaN fraction is
    outside [0, 1], a NaN temperature breaks no rule."""
    rules = []
    if t is not None:
        if t <= T_NOT_ABOVE:
            rules.append(AT_OR_BELOW_ZERO)
        elif t < T_LOW or t > T_HIGH:
            rules.append(OUTSIDE_CHECKED)
    if not (FRACTION_LOW <= x1 <= FRACTION_HIGH and FRACTION_LOW <= x2 <= FRACTION_HIGH):
        rules.append(FRACTION_OUTSIDE)
    if not abs(x1 + x2 - 1.0) <= SUM_TOLERANCE:
        rules.append(SUM_NOT_ONE)
    return rules


def broken_arrays(numpy, t, x1, x2):
    """The same for arrays broadcast together: {rule: boolean mask}, only
    the rules some point breaks."""
    masks = {}
    with numpy.errstate(invalid="ignore"):
        if t is not None:
            t = numpy.asarray(t, dtype=float)
            masks[AT_OR_BELOW_ZERO] = t <= T_NOT_ABOVE
            masks[OUTSIDE_CHECKED] = ~(t <= T_NOT_ABOVE) & ((t < T_LOW) | (t > T_HIGH))
        x1 = numpy.asarray(x1, dtype=float)
        x2 = numpy.asarray(x2, dtype=float)
        masks[FRACTION_OUTSIDE] = ~((FRACTION_LOW <= x1) & (x1 <= FRACTION_HIGH) &
                                    (FRACTION_LOW <= x2) & (x2 <= FRACTION_HIGH))
        masks[SUM_NOT_ONE] = ~(numpy.abs(x1 + x2 - 1.0) <= SUM_TOLERANCE)
    return {rule: mask for rule, mask in masks.items() if mask.any()}
