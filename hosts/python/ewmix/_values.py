"""Values given on the command line: numbers, comma lists and ranges, read
as ewmix-props reads them, with the same messages and the same point
limit (from the shared input-rules.json)."""

import math
import re

from ._rules import MAX_POINTS

# A decimal as ewmix-props takes it: an optional sign, digits with an
# optional point, an optional exponent. Nothing else (no "nan", "inf",
# underscores, spaces or hexadecimal), so that both tools take the same text.
_DECIMAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\Z")
_NOT_FINITE = re.compile(r"[+-]?(?:nan|inf|infinity)\Z", re.IGNORECASE)
_QUOTED_LIMIT = 80


def quoted(text):
    """User text in a message: quoted, control characters (C0, DEL and C1,
    which a terminal would act on) escaped, cut at 80 characters."""
    shown = "".join("\\x%02x" % ord(c) if ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0 else c
                    for c in text[:_QUOTED_LIMIT])
    return "'%s'%s" % (shown, "..." if len(text) > _QUOTED_LIMIT else "")


def parse_number(text, what):
    """A finite binary64 from a decimal; one that rounds to a subnormal or
    to zero is taken, one beyond the largest binary64 is an error."""
    if _NOT_FINITE.match(text):
        raise ValueError("%s: %s is not a finite number" % (what, quoted(text)))
    if not _DECIMAL.match(text):
        raise ValueError("%s: %s is not a number" % (what, quoted(text)))
    value = float(text)
    if math.isinf(value):
        raise ValueError("%s: %s is beyond the range of binary64 numbers" % (what, quoted(text)))
    return value


def parse_values(text, what, max_points=MAX_POINTS):
    """A number ("298.15"), a comma list ("0,0.5,1") or an inclusive range
    start:stop:step. Range points are start + i*step, each a fresh product
    rather than an accumulated sum; stop is included when it lies on the
    grid to within a millionth of a step."""
    if ":" not in text:
        values = [parse_number(p, what) for p in text.split(",")]
        if len(values) > max_points:
            raise ValueError("%s: the list has more than %d values" % (what, max_points))
        return values
    parts = text.split(":")
    if len(parts) != 3:
        raise ValueError("%s: %s is not a value, a list or start:stop:step" % (what, quoted(text)))
    start = parse_number(parts[0], what + " start")
    stop = parse_number(parts[1], what + " stop")
    step = parse_number(parts[2], what + " step")
    if step == 0.0:
        raise ValueError("%s: the step is zero" % what)
    if math.isinf(stop - start):
        # The span overflows: the same quotient at half scale.
        intervals = (stop * 0.5 - start * 0.5) / (step * 0.5)
    else:
        intervals = (stop - start) / step
    if intervals < 0.0:
        raise ValueError("%s: the step %s does not lead from the start to the stop"
                         % (what, quoted(parts[2])))
    points = math.floor(intervals + 1e-6) + 1.0
    if not points <= max_points:
        raise ValueError("%s: the range has more than %d points" % (what, max_points))
    return [_range_point(start, step, i) for i in range(int(points))]


def _range_point(start, step, i):
    if i == 0:
        return start
    value = start + i * step
    if math.isinf(value):
        # A range wider than the largest binary64: formed at half scale.
        return 2.0 * (start * 0.5 + i * (step * 0.5))
    return value
