"""Input the correlations give no meaning to, and what is said about it.

The rules and the texts of their warnings are ewmix-props' own, read from
the same input-rules.json (the build copies it into the extension): each
warning is the text ewmix-props prints for it after "ewmix-props: warning: ",
numbers written the way it writes them."""

import json
import math
import os

_HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(_HERE, "input-rules.json"), encoding="utf-8") as _file:
    _RULES = json.load(_file)

T_NOT_ABOVE = float(_RULES["temperature_at_or_below_K"])
T_LOW = float(_RULES["temperature_checked_low_K"])
T_HIGH = float(_RULES["temperature_checked_high_K"])
FRACTION_LOW = float(_RULES["fraction_low"])
FRACTION_HIGH = float(_RULES["fraction_high"])
SUM_TOLERANCE = float(_RULES["fraction_sum_tolerance"])
_MESSAGES = {rule: text["message"] for rule, text in _RULES["warnings"].items()
             if isinstance(text, dict)}


def shortest(value):
    """The shortest decimal that reads back as `value`, in ewmix-props'
    layout: fixed or scientific notation, whichever is shorter (fixed on a
    tie), a two-digit exponent at least, "inf", "nan" and "-0" as they are.
    repr() finds the same shortest digits; only the layout differs."""
    if math.isnan(value):
        return "-nan" if math.copysign(1.0, value) < 0 else "nan"
    if math.isinf(value):
        return "-inf" if value < 0 else "inf"
    if value == 0.0:
        return "-0" if math.copysign(1.0, value) < 0 else "0"
    sign = "-" if value < 0 else ""
    mantissa, _, exponent = repr(abs(value)).partition("e")
    whole, _, fraction = mantissa.partition(".")
    digits = (whole + fraction).lstrip("0")
    e = int(exponent or 0) - len(fraction)
    stripped = digits.rstrip("0")
    e += len(digits) - len(stripped)
    digits = stripped
    n = len(digits)
    scientific_exponent = e + n - 1
    magnitude = abs(scientific_exponent)
    scientific = n + (1 if n > 1 else 0) + 2 + (3 if magnitude >= 100 else 2)
    fixed = n + e if e >= 0 else (n + 1 if n + e > 0 else 2 - e)
    if fixed <= scientific:
        if e >= 0:
            # Whole numbers with every digit of their exact value, as %.0f.
            return sign + ("%.0f" % abs(value) if n + e > 15 else digits + "0" * e)
        if n + e > 0:
            return sign + digits[:n + e] + "." + digits[n + e:]
        return sign + "0." + "0" * -(n + e) + digits
    text = digits[0] + ("." + digits[1:] if n > 1 else "")
    return "%s%se%s%02d" % (sign, text, "-" if scientific_exponent < 0 else "+", magnitude)


def _message(rule, **fields):
    """The warning for `rule`, each {name} in its text filled in: numbers
    written as ewmix-props writes them, words as they are."""
    text = _MESSAGES[rule]
    for name, value in fields.items():
        text = text.replace("{%s}" % name, value if isinstance(value, str) else shortest(value))
    return text


def temperature_warning(t_kelvin):
    """The warning for a temperature in K, or None."""
    if t_kelvin <= T_NOT_ABOVE:
        return _message("t_at_or_below_zero", T=t_kelvin)
    if t_kelvin < T_LOW or t_kelvin > T_HIGH:
        return _message("t_outside_checked", T=t_kelvin, low=T_LOW, high=T_HIGH)
    return None


def fraction_warnings(ethanol, water, basis):
    """The warnings for two fractions as given ("mole" or "mass"): the first
    one outside [0, 1], then a sum other than 1, each at most once."""
    warnings = []
    for name, value in (("ethanol", ethanol), ("water", water)):
        if not FRACTION_LOW <= value <= FRACTION_HIGH:
            warnings.append(_message("fraction_outside_unit", component=name, basis=basis,
                                     value=value))
            break
    total = ethanol + water
    if not abs(total - 1.0) <= SUM_TOLERANCE:
        warnings.append(_message("fractions_sum_not_one", basis=basis, x1=ethanol, x2=water,
                                 sum=total))
    return warnings
