"""Calc's arguments, read into matrices of binary64 values.

An `any` argument of an add-in function arrives as None (left out), a
float (a number or a cell holding one), a str (a text or a cell holding
one) or, from a range or an inline array, a tuple of rows, each a tuple of
those. A text that is a plain decimal ("298.15", "1e-3") is read as
ewmix-props reads it, correctly rounded, so that a column imported as text
keeps all 17 digits of a value; any other text is an error."""

import math
import re
from array import array
from itertools import chain


class ArgumentError(Exception):
    """An argument the functions cannot take: the text is shown by
    EWMIX.CHECK, and the property functions return an error value."""


# A decimal as ewmix-props takes it: an optional sign, digits with an
# optional point, an optional exponent; nothing else.
_DECIMAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\Z")
_QUOTED_LIMIT = 80


def quoted(text):
    """User text in a message: quoted, control characters (C0, DEL and C1,
    which a terminal would act on) escaped, cut at 80 characters."""
    shown = "".join("\\x%02x" % ord(c) if ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0 else c
                    for c in text[:_QUOTED_LIMIT])
    return "'%s'%s" % (shown, "..." if len(text) > _QUOTED_LIMIT else "")


def _number(value):
    """The cell's binary64 value; ArgumentError says why there is none (the
    caller puts the argument's name before it)."""
    if isinstance(value, bool):
        return 1.0 if value else 0.0
    if isinstance(value, (int, float)):
        value = float(value)
        if not math.isfinite(value):
            raise ArgumentError("%s is not a finite number" % value)
        return value
    if isinstance(value, str):
        text = value.strip()
        if not _DECIMAL.match(text):
            raise ArgumentError("%s is not a number" % quoted(value))
        number = float(text)
        if math.isinf(number):
            raise ArgumentError("%s is beyond the range of binary64 numbers" % quoted(value))
        return number
    if value is None:
        raise ArgumentError("an empty cell")
    raise ArgumentError("a value of type %s is not a number" % type(value).__name__)


def _named(value, what):
    try:
        return _number(value)
    except ArgumentError as error:
        raise ArgumentError("%s: %s" % (what, error)) from None


_NUMBER_TYPES = frozenset((float, int, bool))


def _numbers(rows):
    """Rows of equal lengths holding only numbers (float, int, bool) as one
    flat array('d') of their values, read by array's own conversion, which
    gives each the value _number gives it. None for any other rows, or when
    the values are not all finite (a finite sum has no infinity or NaN in
    it): then _number reads each cell and names the one at fault. Every step
    is one of Python's own loops, not a loop of Python statements per cell."""
    if len(set(map(len, rows))) != 1:
        return None
    if not set(map(type, chain.from_iterable(rows))) <= _NUMBER_TYPES:
        return None
    try:
        values = array("d", chain.from_iterable(rows))
    except OverflowError:  # an int beyond binary64's range
        return None
    return values if math.isfinite(sum(values)) else None


class Matrix:
    """rows x columns values, row by row; a single value is 1 x 1."""

    def __init__(self, rows, columns, values):
        self.rows, self.columns, self.values = rows, columns, values

    def at(self, row, column):
        # A dimension of one is repeated along the other argument's.
        return self.values[(row if self.rows > 1 else 0) * self.columns +
                           (column if self.columns > 1 else 0)]


def matrix(value, what):
    """The argument as a Matrix of floats (a flat array('d') of them);
    ArgumentError names `what` and, in a range, the cell."""
    if isinstance(value, (tuple, list)):
        rows = value if set(map(type, value)) == {tuple} else \
            [tuple(row) if isinstance(row, (tuple, list)) else (row,) for row in value]
        if not rows or not rows[0]:
            raise ArgumentError("%s: an empty range" % what)
        columns = len(rows[0])
        values = _numbers(rows)
        if values is None:
            values = array("d")
            for r, row in enumerate(rows):
                if len(row) != columns:
                    raise ArgumentError("%s: rows of different lengths" % what)
                for c, item in enumerate(row):
                    try:
                        values.append(_number(item))
                    except ArgumentError as error:
                        place = what if len(rows) == 1 and columns == 1 else \
                            "%s (row %d, column %d of the range)" % (what, r + 1, c + 1)
                        raise ArgumentError("%s: %s" % (place, error)) from None
        return Matrix(len(rows), columns, values)
    return Matrix(1, 1, array("d", [_named(value, what)]))


def choice(value, what, first, second):
    """A text option: `first` when left out, else `first` or `second`
    exactly; False for `first`, True for `second`."""
    if isinstance(value, (tuple, list)) and len(value) == 1 and len(value[0]) == 1:
        value = value[0][0]
    if value is None or value == first:
        return False
    if value == second:
        return True
    shown = quoted(value) if isinstance(value, str) else repr(value)
    raise ArgumentError("%s: %s is not %s or %s" % (what, shown, first, second))


def broadcast(matrices):
    """The shape all `matrices` give together: in each dimension the
    largest, every other one 1 or the same (a row against a column gives a
    table)."""
    rows = max(m.rows for m in matrices)
    columns = max(m.columns for m in matrices)
    for m in matrices:
        if m.rows not in (1, rows) or m.columns not in (1, columns):
            sizes = " and ".join("%dx%d" % (n.rows, n.columns) for n in matrices)
            raise ArgumentError("ranges of %s cells do not fit together: each must have as "
                                "many rows and columns as the largest, or one" % sizes)
    return rows, columns
