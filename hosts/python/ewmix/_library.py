"""The loaded library: its five routines, raw and as property functions.

Calls flow one way: the loader opens the file and resolves the routines
(_loader); the raw routines take the host's argument list (_raw); the
per-point and array calls take floats, lists and arrays (_points, _arrays,
_properties); the package's functions call those."""

import ctypes
import os
from typing import TYPE_CHECKING, Optional, Tuple, Union

from . import _loader, _points, _properties, _routines, _types
from ._raw import RawRoutines
from ._warnings import ErrnoRecord, RangeWarning

ROUTINE_NAMES = _routines.ROUTINE_NAMES

__all__ = ["Library", "RangeWarning", "ROUTINE_NAMES"]


class Library(RawRoutines):
    """The ewmix library, loaded from `path` or found as _loader.find_library
    describes. Component 1 is ethanol, component 2 is water.

    The property methods take the temperature in K (or in C, t_unit="C")
    and the mole fractions (or mass fractions, basis="mass"; the names and
    defaults of ewmix-props' --T-unit and --basis) as plain floats, or
    sequences of them (returning lists); a missing water fraction is
    1 - x_ethanol, one binary64 subtraction. Results are the
    library's own, bit for bit: kg/kmol, kg/m^3, kJ/mol, Pa*s.

    When any input is a numpy array, the inputs broadcast together as numpy
    broadcasts them and the result is a float64 array of their shape (a
    numpy float64 when all are 0-d), each point the value the same call
    gives for floats. Inputs of any dtype numpy casts safely to float64
    (integers, booleans, float16, float32) are converted; others (complex,
    strings, objects) raise TypeError. `out`, a numpy array the inputs
    broadcast to, receives the results (any dtype binary64 casts to with
    numpy's same_kind rule) and is returned. The loop runs in the package's
    array loops when it has them (`array_loops` names their file), else one
    ctypes call per point. dask arrays give a dask array, computed block by
    block with the numpy call.

    compiled_loops=False makes array calls one ctypes call per point even
    where the array loops are at hand.

    `last_errno` is the errno the most recent viscosity call of this thread
    left (0: none); a nonzero errno also raises a RangeWarning.
    """

    if TYPE_CHECKING:
        # The property methods, as type checkers see them (defined below).
        mean_molar_mass: _types.PropertyOfComposition
        density: _types.PropertyOfState
        enthalpy: _types.PropertyOfState
        viscosity: _types.PropertyOfState

    def __init__(self, path: Optional[Union[str, "os.PathLike[str]"]] = None,
                 compiled_loops: bool = True) -> None:
        loaded = _loader.load(path)
        self.path: str = loaded.path
        self._functions = loaded.functions
        self._errno = ErrnoRecord()
        points = {r.name: _points.PointCall(r, loaded.functions[r.name])
                  for r in _routines.POINT_ROUTINES}
        addresses = {name: self.routine_address(name) for name in ROUTINE_NAMES}
        self._properties = _properties.PropertyCalls(self.path, points, addresses,
                                                     compiled_loops, self._errno,
                                                     self.molar_masses)

    def routine_address(self, name: str) -> int:
        """The address of routine `name` in the loaded library, an int."""
        return _loader.address_of(self._functions[name])

    @property
    def array_loops(self) -> Optional[str]:
        """The file of the array loops the array calls run in; None when
        they make one ctypes call per point instead."""
        return self._properties.arrays().loops_path

    # The name of the same before the loops were plain C.
    array_extension = array_loops

    @property
    def last_errno(self) -> int:
        return self._errno.number

    def molar_masses(self) -> Tuple[float, float]:
        """(MW ethanol, MW water), kg/kmol."""
        y = (ctypes.c_double * 2)()
        iypos = (ctypes.c_int64 * 1)(1)
        ncy = ctypes.c_int64(2)
        self._functions["SU55IF_PULMOLWTS"](None, None, y, ctypes.byref(ncy), None, iypos, None)
        return (y[0], y[1])

    if not TYPE_CHECKING:
        def mean_molar_mass(self, x_ethanol, x_water=None, *, basis="mole", out=None):
            """Mean molar mass, kg/kmol."""
            return self._properties.at(_routines.BY_FUNCTION["mean_molar_mass"], None, x_ethanol,
                                       x_water, basis=basis, out=out)

        def density(self, t, x_ethanol, x_water=None, *, t_unit="K", basis="mole", out=None):
            """Mass density, kg/m^3. The correlation depends on the composition
            only; T is passed to the routine as a host passes it, and not read."""
            return self._properties.at(_routines.BY_FUNCTION["density"], t, x_ethanol, x_water,
                                       t_unit, basis, out)

        def enthalpy(self, t, x_ethanol, x_water=None, *, t_unit="K", basis="mole", out=None):
            """Molar enthalpy relative to 273.15 K, kJ/mol."""
            return self._properties.at(_routines.BY_FUNCTION["enthalpy"], t, x_ethanol, x_water,
                                       t_unit, basis, out)

        def viscosity(self, t, x_ethanol, x_water=None, *, t_unit="K", basis="mole", out=None):
            """Dynamic viscosity, Pa*s; see last_errno and RangeWarning."""
            return self._properties.at(_routines.BY_FUNCTION["viscosity"], t, x_ethanol, x_water,
                                       t_unit, basis, out)
