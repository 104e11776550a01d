"""The five routines with the host's own seven arguments, checked so that a
bad position or count raises here instead of reaching the library."""

import ctypes
import operator
import warnings
from typing import TYPE_CHECKING

from . import _routines
from ._warnings import RangeWarning, errno_text, stacklevel_outside_package


def _vector(ctype, values):
    if isinstance(values, ctypes.Array):
        return values
    return (ctype * len(values))(*values)


INT64_MIN = -(2 ** 63)
INT64_MAX = 2 ** 63 - 1


def _int64(value, name):
    """A count or position as the library reads it, a 64-bit signed integer.
    ctypes would wrap a larger integer silently (-(2**64) + 41 becomes 41),
    passing the checks below with a value the call does not get: each one is
    converted and range-checked here, before anything is called."""
    try:
        number = operator.index(value)
    except TypeError:
        raise TypeError("%s must be an integer, not %s" % (name, type(value).__name__)) from None
    if not INT64_MIN <= number <= INT64_MAX:
        raise OverflowError("%s = %d is outside the 64-bit signed integers" % (name, number))
    return number


def _call(routine, function, record, xval, nc, yval, ncy, ixpos, iypos):
    """Calls `function`, the loaded `routine`, after checking that every
    count and position is a 64-bit integer (TypeError, OverflowError) and
    every range the call may touch lies inside its vector (IndexError):
    nothing is called or written otherwise."""
    xval = [] if xval is None else xval
    ixpos = [0] if ixpos is None else ixpos
    nc = _int64(nc, "nc")
    ncy = _int64(ncy, "ncy")
    if not isinstance(ixpos, ctypes.Array):
        ixpos = [_int64(p, "ixpos[%d]" % i) for i, p in enumerate(ixpos)]
    if not isinstance(iypos, ctypes.Array):
        iypos = [_int64(p, "iypos[%d]" % i) for i, p in enumerate(iypos)]
    x = _vector(ctypes.c_double, xval)
    y = _vector(ctypes.c_double, yval)
    lengths = {"x": len(x), "y": len(y)}
    for vector, position, count in _routines.touched(routine, nc, ncy, ixpos, iypos):
        if position >= 1 and count >= 1 and position - 1 + count > lengths[vector]:
            raise IndexError("%s: position %d with %d entries lies beyond the %sval "
                             "vector of %d" % (routine.name, position, count, vector,
                                               lengths[vector]))
    nc_ = ctypes.c_int64(nc)
    ncy_ = ctypes.c_int64(ncy)
    ix = _vector(ctypes.c_int64, ixpos)
    iy = _vector(ctypes.c_int64, iypos)
    ctypes.set_errno(0)
    function(x, ctypes.byref(nc_), y, ctypes.byref(ncy_), ix, iy, None)
    if routine.sets_errno:
        number = ctypes.get_errno()
        record.number = number
        if number != 0:
            warnings.warn(RangeWarning("%s set errno %s" % (routine.name, errno_text(number))),
                          stacklevel=stacklevel_outside_package())
    if y is not yval:
        yval[:] = list(y)


def _raw_method(routine):
    def method(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        _call(routine, self._functions[routine.name], self._errno, xval, nc, yval, ncy, ixpos,
              iypos)
    inputs = []
    if routine.takes_t:
        inputs.append("T at ixpos[0]")
    if routine.composition is not None:
        inputs.append("the composition at ixpos[%d]" % routine.composition)
    result = ("NCY entries from iypos[0]" if routine.result_count == _routines.NCY
              else "the result at iypos[0]")
    method.__doc__ = ("%s, %s: %s; %s. xval and yval are lists of floats (yval updated in "
                      "place) or ctypes arrays; positions count from 1; `spare` is never "
                      "used.%s" % (routine.title, routine.unit, ", ".join(inputs) or "no input",
                                   result, " Sets last_errno, and warns with RangeWarning when "
                                   "errno is set." if routine.sets_errno else ""))
    method.__name__ = routine.name
    return method


class RawRoutines:
    """The routines by their exported names, with the host's argument list:
    library.SU55IF_PULENTH(xval, nc, yval, ncy, ixpos, iypos). Needs
    `_functions` (name -> loaded ctypes function) and `_errno` (an
    ErrnoRecord) from the class it is mixed into."""

    if TYPE_CHECKING:
        # As type checkers see them; each is made below from its row of
        # _routines.ROUTINES.
        from ._types import RawRoutine
        SU55IF_PULAVMOLW: RawRoutine
        SU55IF_PULDMASS: RawRoutine
        SU55IF_PULENTH: RawRoutine
        SU55IF_PULMOLWTS: RawRoutine
        SU55IF_PULVISC: RawRoutine


for _routine in _routines.ROUTINES:
    setattr(RawRoutines, _routine.name, _raw_method(_routine))
