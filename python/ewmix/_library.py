"""The loaded library: its five routines, raw and as property functions."""

import ctypes
import errno
import math
import numbers
import os
import sys
import threading
import warnings

from . import _arrays, _loader

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_DOUBLE_P = ctypes.POINTER(ctypes.c_double)
_INT64_P = ctypes.POINTER(ctypes.c_int64)
ROUTINE_NAMES = ("SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH",
                 "SU55IF_PULMOLWTS", "SU55IF_PULVISC")


class RangeWarning(RuntimeWarning):
    """The viscosity routine set errno: a pure-component viscosity overflowed
    to infinity or underflowed to zero (a temperature far below the liquid
    range). The value is still returned, as the library computed it.

    An array call warns once for all its points; the warning's `indices`
    are those points, as numpy.nonzero gives them (values[w.indices] picks
    them out), and `count` is how many there are."""


def _stacklevel_outside_package():
    """The stacklevel of warnings.warn, called from the caller of this
    function, that names the first frame outside this package: the user's
    line that asked for the value."""
    frame = sys._getframe(1)
    level = 1
    while frame is not None and frame.f_code.co_filename.startswith(_PACKAGE_DIR):
        frame = frame.f_back
        level += 1
    return level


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


def _vector(ctype, values):
    if isinstance(values, ctypes.Array):
        return values
    return (ctype * len(values))(*values)


class Library:
    """The ewmix library, loaded from `path` or found as _loader.find_library
    describes. Component 1 is ethanol, component 2 is water.

    The property methods take the temperature in K and the mole fractions as
    plain floats, or sequences of them (returning lists); a missing water
    fraction is 1 - x_ethanol, one binary64 subtraction. Results are the
    library's own, bit for bit: kg/kmol, kg/m^3, kJ/mol, Pa*s.

    When any input is a numpy array, the inputs broadcast together as numpy
    broadcasts them and the result is a float64 array of their shape (a
    numpy float64 when all are 0-d), each point the value the same call
    gives for floats. Inputs of any dtype numpy casts safely to float64
    (integers, booleans, float16, float32) are converted; others (complex,
    strings, objects) raise TypeError. The loop runs in compiled code when
    the package has it (`array_extension` names it), else one ctypes call
    per point.

    `last_errno` is the errno the most recent viscosity call of this thread
    left (0: none); a nonzero errno also raises a RangeWarning.
    """

    def __init__(self, path=None):
        self.path = _loader.find_library(path)
        self._dll = ctypes.CDLL(self.path, use_errno=True)
        signature = [_DOUBLE_P, _INT64_P, _DOUBLE_P, _INT64_P, _INT64_P, _INT64_P,
                     ctypes.c_void_p]
        self._routines = {}
        for name in ROUTINE_NAMES:
            routine = getattr(self._dll, name)
            routine.argtypes = signature
            routine.restype = None
            self._routines[name] = routine
        self._thread = threading.local()
        self._array_calls = None

    def routine_address(self, name):
        """The address of routine `name` in the loaded library, an int."""
        return ctypes.cast(self._routines[name], ctypes.c_void_p).value

    def _arrays(self):
        if self._array_calls is None:
            self._array_calls = _arrays.ArrayCalls(self)
        return self._array_calls

    @property
    def array_extension(self):
        """The file of the compiled loops the array calls run in; None when
        they make one ctypes call per point instead."""
        extension = self._arrays().extension
        return None if extension is None else extension.__file__

    @property
    def last_errno(self):
        return getattr(self._thread, "errno", 0)

    # --- The routines with the host's argument list ---------------------------

    def _raw(self, name, xval, nc, yval, ncy, ixpos, iypos, reads):
        """Calls routine `name`; `reads` lists the (vector, first, count)
        ranges the call may touch, checked so that a bad position raises
        IndexError here rather than corrupting memory in the library."""
        x = _vector(ctypes.c_double, xval)
        y = _vector(ctypes.c_double, yval)
        lengths = {"x": len(x), "y": len(y)}
        for vector, position, count in reads:
            if position >= 1 and count >= 1 and position - 1 + count > lengths[vector]:
                raise IndexError("%s: position %d with %d entries lies beyond the %sval "
                                 "vector of %d" % (name, position, count, vector,
                                                   lengths[vector]))
        nc_ = ctypes.c_int64(nc)
        ncy_ = ctypes.c_int64(ncy)
        ix = _vector(ctypes.c_int64, ixpos)
        iy = _vector(ctypes.c_int64, iypos)
        ctypes.set_errno(0)
        self._routines[name](x, ctypes.byref(nc_), y, ctypes.byref(ncy_), ix, iy, None)
        if name == "SU55IF_PULVISC":
            self._note_errno(ctypes.get_errno(), name)
        if y is not yval:
            yval[:] = list(y)

    def _note_errno(self, number, what):
        self._thread.errno = number
        if number != 0:
            warnings.warn(RangeWarning("%s set errno %s (%s)" % (
                what, errno.errorcode.get(number, number), os.strerror(number))),
                stacklevel=_stacklevel_outside_package())

    @staticmethod
    def _composition_count(nc):
        return max(0, min(int(nc), 2))

    def SU55IF_PULAVMOLW(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        """Mean molar mass, kg/kmol: composition at ixpos[0], result at iypos[0].
        xval and yval are lists of floats (yval updated in place) or ctypes
        arrays; positions count from 1. `spare` is never used."""
        self._raw("SU55IF_PULAVMOLW", xval, nc, yval, ncy, ixpos, iypos,
                  [("x", ixpos[0], self._composition_count(nc)), ("y", iypos[0], 1)])

    def SU55IF_PULDMASS(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        """Mass density, kg/m^3: composition at ixpos[2], result at iypos[0]."""
        self._raw("SU55IF_PULDMASS", xval, nc, yval, ncy, ixpos, iypos,
                  [("x", ixpos[2], self._composition_count(nc)), ("y", iypos[0], 1)])

    def SU55IF_PULENTH(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        """Molar enthalpy, kJ/mol: T at ixpos[0], composition at ixpos[2]."""
        reads_t = 1 if nc >= 1 else 0
        self._raw("SU55IF_PULENTH", xval, nc, yval, ncy, ixpos, iypos,
                  [("x", ixpos[0], reads_t), ("x", ixpos[2], self._composition_count(nc)),
                   ("y", iypos[0], 1)])

    def SU55IF_PULMOLWTS(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        """Component molar masses, kg/kmol: ncy entries from iypos[0]."""
        self._raw("SU55IF_PULMOLWTS", xval if xval is not None else [], nc, yval, ncy,
                  ixpos if ixpos is not None else [0], iypos,
                  [("y", iypos[0], self._composition_count(ncy))])

    def SU55IF_PULVISC(self, xval, nc, yval, ncy, ixpos, iypos, spare=None):
        """Dynamic viscosity, Pa*s: T at ixpos[0], x(1), x(2) at ixpos[2].
        Sets last_errno, and warns with RangeWarning when errno is set."""
        self._raw("SU55IF_PULVISC", xval, nc, yval, ncy, ixpos, iypos,
                  [("x", ixpos[0], 1), ("x", ixpos[2], 2), ("y", iypos[0], 1)])

    # --- One function per property --------------------------------------------

    def _at_points(self, name, t, x_ethanol, x_water):
        if _arrays.takes_arrays((t, x_ethanol, x_water)):
            result = self._arrays().evaluate(name, t, x_ethanol, x_water)
            if name != "SU55IF_PULVISC":
                return result
            values, errnos = result
            self._note_array_errno(errnos)
            return values
        points = _broadcast(t, x_ethanol, x_water)
        if points is None:
            return self._at_point(name, t, x_ethanol, x_water)
        ts, x1s, x2s = points
        return [self._at_point(name, *p) for p in zip(ts, x1s, x2s)]

    def _note_array_errno(self, errnos):
        number, count, indices, where = _arrays.errno_points(errnos)
        self._thread.errno = number
        if count:
            warning = RangeWarning("viscosity set errno %s (%s) at %s" % (
                errno.errorcode.get(number, number), os.strerror(number), where))
            warning.indices = indices
            warning.count = count
            warnings.warn(warning, stacklevel=_stacklevel_outside_package())

    def _at_point(self, name, t, x1, x2):
        value, number = self._point(name, t, x1, x2)
        if name == "SU55IF_PULVISC":
            if number != 0:
                x1 = float(x1)
                x2 = 1.0 - x1 if x2 is None else float(x2)
                t = 0.0 if t is None else float(t)
                self._note_errno(number, "viscosity at T = %r K, x = (%r, %r)" % (t, x1, x2))
            else:
                self._thread.errno = 0
        return value

    def _point(self, name, t, x1, x2):
        """Routine `name` at one point, through ctypes: (value, the errno the
        call left). x2 None is 1 - x1; t None (never read) is 0."""
        x1 = float(x1)
        x2 = 1.0 - x1 if x2 is None else float(x2)
        t = 0.0 if t is None else float(t)
        # The host's layout: T, the unread second input, x(1), x(2).
        xval = (ctypes.c_double * 4)(t, 0.0, x1, x2)
        result = ctypes.c_double(math.nan)
        nc = ctypes.c_int64(2)
        positions = (ctypes.c_int64 * 3)(1, 2, 3)
        composition = (ctypes.c_int64 * 1)(3)
        slot = (ctypes.c_int64 * 1)(1)
        result_p = ctypes.cast(ctypes.byref(result), _DOUBLE_P)
        routine = self._routines[name]
        if name == "SU55IF_PULAVMOLW":
            routine(xval, ctypes.byref(nc), result_p, ctypes.byref(nc), composition, slot, None)
        elif name == "SU55IF_PULVISC":
            ctypes.set_errno(0)
            routine(xval, ctypes.byref(nc), result_p, ctypes.byref(nc), positions, slot, None)
            return result.value, ctypes.get_errno()
        else:
            routine(xval, ctypes.byref(nc), result_p, ctypes.byref(nc), positions, slot, None)
        return result.value, 0

    def molar_masses(self):
        """(MW ethanol, MW water), kg/kmol."""
        y = (ctypes.c_double * 2)()
        iypos = (ctypes.c_int64 * 1)(1)
        ncy = ctypes.c_int64(2)
        self._routines["SU55IF_PULMOLWTS"](None, None, y, ctypes.byref(ncy), None, iypos, None)
        return (y[0], y[1])

    def mean_molar_mass(self, x_ethanol, x_water=None):
        """Mean molar mass, kg/kmol."""
        return self._at_points("SU55IF_PULAVMOLW", None, x_ethanol, x_water)

    def density(self, t, x_ethanol, x_water=None):
        """Mass density, kg/m^3. The correlation depends on the composition
        only; T is passed to the routine as a host passes it, and not read."""
        return self._at_points("SU55IF_PULDMASS", t, x_ethanol, x_water)

    def enthalpy(self, t, x_ethanol, x_water=None):
        """Molar enthalpy relative to 273.15 K, kJ/mol."""
        return self._at_points("SU55IF_PULENTH", t, x_ethanol, x_water)

    def viscosity(self, t, x_ethanol, x_water=None):
        """Dynamic viscosity, Pa*s; see last_errno and RangeWarning."""
        return self._at_points("SU55IF_PULVISC", t, x_ethanol, x_water)
