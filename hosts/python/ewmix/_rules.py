"""Input the correlations give no meaning to: the four rules ewmix-props
warns by, and the texts of its warnings, read from the same file
(input-rules.json, shipped beside this package; data/input-rules.json in
the source tree). The library computes such input all the same, and so does
the package, with one PhysicalRangeWarning per call."""

import json
import os

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_PLACES = (os.path.join(_PACKAGE_DIR, "input-rules.json"),
           os.path.join(_PACKAGE_DIR, "..", "..", "..", "data", "input-rules.json"))


class PhysicalRangeWarning(UserWarning):
    """An input the correlations give no meaning to: T at or below 0 K, T
    outside the range the correlations were compared with reference data
    in (the comparison ships with the package: its path is ewmix.ACCURACY),
    a fraction (as given: mole or mass) outside [0, 1], or two that do not
    sum to 1 beyond rounding. The value is computed all the same.

    A call with floats warns with the messages of ewmix-props, and `rules`
    names the rules broken (as input-rules.json does: t_at_or_below_zero,
    t_outside_checked, fraction_outside_unit, fractions_sum_not_one). An
    array or list call warns once for all its points: `count` is how many
    points break a rule and `indices` which, as numpy.nonzero gives them (a
    tuple of one list for a list call)."""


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

WARNINGS = RULES["warnings"]
RULE_IDS = ("t_at_or_below_zero", "t_outside_checked", "fraction_outside_unit",
            "fractions_sum_not_one")


def shortest(value):
    """A number as ewmix-props writes it in a message: the shortest decimal
    that reads back as it, without Python's ".0" on a whole number."""
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def _fill(text, values):
    for name, value in values.items():
        text = text.replace("{%s}" % name, value)
    return text


def summary(rule, basis="mole"):
    """The rule's name in a warning about many points."""
    return _fill(WARNINGS[rule]["summary"], {"low": shortest(T_LOW), "high": shortest(T_HIGH),
                                             "basis": basis})


def message(rule, t, x1, x2, basis="mole"):
    """The warning of ewmix-props about one point that breaks `rule`: T in
    K, the fractions as given."""
    values = {"basis": basis, "low": shortest(T_LOW), "high": shortest(T_HIGH)}
    if t is not None:
        values["T"] = shortest(t)
    if rule == "fraction_outside_unit":
        first = not FRACTION_LOW <= x1 <= FRACTION_HIGH
        values["component"] = "ethanol" if first else "water"
        values["value"] = shortest(x1 if first else x2)
    values.update(x1=shortest(x1), x2=shortest(x2), sum=shortest(x1 + x2))
    return _fill(WARNINGS[rule]["message"], values)


# The rules by name, as a warning about many points of mole fractions lists
# them.
AT_OR_BELOW_ZERO = summary("t_at_or_below_zero")
OUTSIDE_CHECKED = summary("t_outside_checked")
FRACTION_OUTSIDE = summary("fraction_outside_unit")
SUM_NOT_ONE = summary("fractions_sum_not_one")


def broken_ids(t, x1, x2):
    """The rules one point breaks, in order, by their ids; t None (no
    temperature) is not checked. The comparisons are ewmix-props' own: a
    NaN fraction is outside [0, 1], a NaN temperature outside the checked
    range."""
    rules = []
    if t is not None:
        if t <= T_NOT_ABOVE:
            rules.append("t_at_or_below_zero")
        elif not T_LOW <= t <= T_HIGH:
            rules.append("t_outside_checked")
    if not (FRACTION_LOW <= x1 <= FRACTION_HIGH and FRACTION_LOW <= x2 <= FRACTION_HIGH):
        rules.append("fraction_outside_unit")
    if not abs(x1 + x2 - 1.0) <= SUM_TOLERANCE:
        rules.append("fractions_sum_not_one")
    return rules


def broken(t, x1, x2, basis="mole"):
    """The rules one point breaks, in order, by their names (summary)."""
    return [summary(rule, basis) for rule in broken_ids(t, x1, x2)]
