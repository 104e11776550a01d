"""Properties of a liquid ethanol-water mixture, from the ewmix library.

Standard library only (ctypes). Component 1 is ethanol, component 2 is water;
temperatures are in K and compositions are mole fractions, or, with the
names and defaults of ewmix-props' --T-unit and --basis, in C (t_unit="C":
T + 273.15) and mass fractions (basis="mass": converted with the library's
own molar masses, as ewmix-props converts them). Each result is the
library's binary64 value, bit for bit:

    >>> import ewmix
    >>> ewmix.enthalpy(298.15, 0.5, 0.5)          # kJ/mol, relative to 273.15 K
    1.2111829277659054
    >>> ewmix.viscosity([280.0, 300.0], 0.3)      # Pa*s; x_water = 1 - x_ethanol
    [...]
    >>> ewmix.viscosity(25.0, 0.4, t_unit="C", basis="mass")
    0.0008230372453602485

numpy arrays broadcast as numpy broadcasts them and give float64 arrays
(or fill `out=`), each point the value of the call with floats; the loop
runs in the package's array loops, plain C that calls the loaded library's
routines, one C call per array:

    >>> import numpy as np
    >>> ewmix.viscosity(np.array([[280.0], [300.0]]), np.linspace(0, 1, 5)).shape
    (2, 5)

Inputs of a dtype numpy casts safely to float64 (integers, booleans,
float32) are converted, others raise TypeError; 0-d arrays give a numpy
float64. Without the array loops (library().array_loops is None), array
calls make one ctypes call per point. dask arrays give a dask array,
computed block by block, in threads or on a distributed cluster's workers.

The library is found, in order: the path given to load(); the EWMIX_LIBRARY
environment variable (either is the library, or an OSError says why, with no
fallback); beside this package; the library folder that holds the installed
package; the source tree's build/default; ctypes.util.find_library. In each
folder the copies in glibc-hwcaps/ (x86-64-v4, then x86-64-v3) come first on
a processor that runs them, as glibc's loader picks; library().path is the file
in use.

Input the correlations give no meaning to (T <= 0 K, T outside the range
where they were compared with measurements, a fraction outside [0, 1],
fractions that do not sum to 1) is computed all the same, with a
PhysicalRangeWarning (a UserWarning), by the same rules as ewmix-props; an
array or list call warns once, with the count and the indices of the
points. How far the model is from measurements is in accuracy.md, shipped
with the package (ewmix.ACCURACY is its path). Inputs that are not real
numbers (text, bytes, None, mappings, complex) raise TypeError.

The viscosity routine may set errno (ERANGE) when a pure viscosity overflows
or underflows; that is raised as a RangeWarning (a RuntimeWarning) and kept
in Library.last_errno, per thread. An array call warns once for all its
points, naming the first few and their count; the warning's `indices`, as
numpy.nonzero gives them, select them all. The raw routines, with the
host's seven arguments, are methods of Library:
ewmix.library().SU55IF_PULENTH(...).
"""

from __future__ import annotations

import os
import re
import threading
from typing import Any, Optional, Tuple, Union

from . import _types
from ._library import ROUTINE_NAMES, Library, RangeWarning
from ._loader import find_library
from ._rules import PhysicalRangeWarning

__all__ = ["__version__", "ACCURACY", "Library", "RangeWarning", "PhysicalRangeWarning",
           "ROUTINE_NAMES", "find_library", "load", "library", "last_errno", "molar_masses",
           "mean_molar_mass", "density", "enthalpy", "viscosity"]


def _source_version() -> str:
    """The version in the source tree, where the build has written no
    _version.py: the project's, from its CMakeLists.txt."""
    try:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                               "CMakeLists.txt"), encoding="utf-8") as f:
            match = re.search(r"project\(ewmix VERSION ([0-9.]+)", f.read())
    except OSError:
        match = None
    return match.group(1) if match else "unknown"


try:
    from ._version import VERSION as __version__
except ImportError:
    __version__ = _source_version()

# The comparison of the model with published measurements: accuracy.md
# beside the package's modules (docs/accuracy.md in the source tree).
ACCURACY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accuracy.md")
if not os.path.isfile(ACCURACY):
    ACCURACY = os.path.normpath(os.path.join(os.path.dirname(ACCURACY), "..", "..", "..",
                                             "docs", "accuracy.md"))

_default: Optional[Library] = None
_default_lock = threading.Lock()


def load(path: Optional[Union[str, "os.PathLike[str]"]] = None) -> Library:
    """Loads the library (from `path`, or found as above) and makes it the one
    the module's functions use. Returns the Library."""
    global _default
    loaded = Library(path)
    with _default_lock:
        _default = loaded
    return loaded


def library() -> Library:
    """The Library the module's functions use, loaded on first use."""
    global _default
    with _default_lock:
        if _default is None:
            _default = Library()
        return _default


def last_errno() -> int:
    """The errno the most recent viscosity call of this thread left; 0: none."""
    return library().last_errno


def molar_masses() -> Tuple[float, float]:
    """(MW ethanol, MW water), kg/kmol."""
    return library().molar_masses()


def _of_the_library(name: str, doc: str) -> Any:
    """The module's function `name`: the method of library()."""
    def call(*args: Any, **out: Any) -> Any:
        return getattr(library(), name)(*args, **out)
    call.__name__ = call.__qualname__ = name
    call.__doc__ = doc
    return call


# Floats, sequences (a list back) or numpy arrays (an array of the broadcast
# shape, or `out`); dask arrays give a dask array.
mean_molar_mass: _types.PropertyOfComposition = _of_the_library(
    "mean_molar_mass", "mean_molar_mass(x_ethanol, x_water=None, *, basis='mole', out=None): "
    "mean molar mass, kg/kmol. Floats, sequences (a list) or numpy arrays (an array of the "
    "broadcast shape, or out), as for every property function.")
density: _types.PropertyOfState = _of_the_library(
    "density", "density(t, x_ethanol, x_water=None, *, t_unit='K', basis='mole', out=None): "
    "mass density, kg/m^3 (the correlation does not depend on T).")
enthalpy: _types.PropertyOfState = _of_the_library(
    "enthalpy", "enthalpy(t, x_ethanol, x_water=None, *, t_unit='K', basis='mole', out=None): "
    "molar enthalpy relative to 273.15 K, kJ/mol.")
viscosity: _types.PropertyOfState = _of_the_library(
    "viscosity", "viscosity(t, x_ethanol, x_water=None, *, t_unit='K', basis='mole', "
    "out=None): dynamic viscosity, Pa*s; warns with RangeWarning where errno is set.")
