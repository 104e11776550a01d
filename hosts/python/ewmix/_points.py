"""One routine at one point, through ctypes: the host's vector T, (unread
second input), x(1), x(2), two components, the result in slot 1. The
property functions' floats and lists use it, and so do array calls where
the array loops are missing."""

import ctypes
import math

from . import _routines

_DOUBLE_P = ctypes.POINTER(ctypes.c_double)


class PointCall:
    """The loaded `function` of `routine` as f(t, x1, x2) -> (value, errno).
    x2 None is 1 - x1 (_routines.water_fraction); t None (never read) is 0."""

    def __init__(self, routine, function):
        self.routine = routine
        self._function = function
        self._positions = _routines.point_positions(routine)

    def __call__(self, t, x1, x2):
        x1 = float(x1)
        x2 = float(_routines.water_fraction(x1, x2))
        t = 0.0 if t is None else float(t)
        xval = (ctypes.c_double * 4)(t, 0.0, x1, x2)
        result = ctypes.c_double(math.nan)
        nc = ctypes.c_int64(_routines.COMPONENTS)
        positions = (ctypes.c_int64 * 3)(*self._positions)
        slot = (ctypes.c_int64 * 1)(1)
        result_p = ctypes.cast(ctypes.byref(result), _DOUBLE_P)
        if self.routine.sets_errno:
            ctypes.set_errno(0)
        self._function(xval, ctypes.byref(nc), result_p, ctypes.byref(nc), positions, slot, None)
        return result.value, ctypes.get_errno() if self.routine.sets_errno else 0
