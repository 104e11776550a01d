"""The property calls: one routine at floats, at sequences of them (a list
back) or at numpy arrays (an array back), with the viscosity's errno turned
into a RangeWarning. They call the loaded routines through PointCall and,
for arrays, through ArrayCalls; nothing here knows a routine by its name."""

import numbers
import warnings

from . import _arrays
from ._warnings import RangeWarning, errno_text, stacklevel_outside_package


def _is_number(value):
    return isinstance(value, numbers.Real)


def _broadcast(*values):
    """None when every value is a number; otherwise equal-length lists, with
    numbers repeated to the length of the sequences."""
    if all(v is None or _is_number(v) for v in values):
        return None
    lists = [None if v is None or _is_number(v) else [float(e) for e in v] for v in values]
    lengths = {len(v) for v in lists if v is not None}
    if len(lengths) != 1:
        raise ValueError("sequences of inputs must have equal lengths, got %s"
                         % sorted(lengths))
    (n,) = lengths
    return [lst if lst is not None else [values[i]] * n for i, lst in enumerate(lists)]


class PropertyCalls:
    """The property calls of one loaded library. `points` maps each
    routine's name to its PointCall; `arrays` makes the ArrayCalls on first
    use; `record` is the ErrnoRecord the viscosity's errno is kept in."""

    def __init__(self, points, arrays, record):
        self._points = points
        self._make_arrays = arrays
        self._arrays = None
        self._errno = record

    def arrays(self):
        if self._arrays is None:
            self._arrays = self._make_arrays()
        return self._arrays

    def at(self, routine, t, x_ethanol, x_water):
        """`routine` at the given point or points."""
        if _arrays.takes_arrays((t, x_ethanol, x_water)):
            values, errnos = self.arrays().evaluate(routine, t, x_ethanol, x_water)
            if routine.sets_errno:
                self._note_array_errno(errnos)
            return values
        points = _broadcast(t, x_ethanol, x_water)
        if points is None:
            return self._at_point(routine, t, x_ethanol, x_water)
        ts, x1s, x2s = points
        return [self._at_point(routine, *p) for p in zip(ts, x1s, x2s)]

    def _at_point(self, routine, t, x1, x2):
        value, number = self._points[routine.name](t, x1, x2)
        if routine.sets_errno:
            self._errno.number = number
            if number != 0:
                x1 = float(x1)
                x2 = 1.0 - x1 if x2 is None else float(x2)
                t = 0.0 if t is None else float(t)
                warnings.warn(RangeWarning("%s at T = %r K, x = (%r, %r) set errno %s" % (
                    routine.function, t, x1, x2, errno_text(number))),
                    stacklevel=stacklevel_outside_package())
        return value

    def _note_array_errno(self, errnos):
        number, count, indices, where = _arrays.errno_points(errnos)
        self._errno.number = number
        if count:
            warning = RangeWarning("viscosity set errno %s at %s" % (errno_text(number), where))
            warning.indices = indices
            warning.count = count
            warnings.warn(warning, stacklevel=stacklevel_outside_package())
