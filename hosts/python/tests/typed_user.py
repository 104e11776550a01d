"""A user's script that calls every public function of the package, checked
by `mypy --strict` against the installed wheel (and run, to be sure it is a
real script)."""

import warnings
from decimal import Decimal
from fractions import Fraction
from typing import List, Optional, Tuple

import numpy as np

import ewmix

version: str = ewmix.__version__
accuracy: str = ewmix.ACCURACY
lib: ewmix.Library = ewmix.library()
same: ewmix.Library = ewmix.load(lib.path)
found: str = ewmix.find_library(lib.path)
names: Tuple[str, ...] = ewmix.ROUTINE_NAMES
loops: Optional[str] = lib.array_loops
address: int = lib.routine_address("SU55IF_PULVISC")

masses: Tuple[float, float] = ewmix.molar_masses()
mean: float = ewmix.mean_molar_mass(0.5)
rho: float = ewmix.density(298.15, 0.5, 0.5)
h: float = ewmix.enthalpy(298.15, Decimal("0.5"))
mu: float = ewmix.viscosity(Fraction(29815, 100), 0.5)
celsius: float = ewmix.enthalpy(25.0, 0.4, t_unit="C", basis="mass")
by_mass: List[float] = ewmix.mean_molar_mass([0.1, 0.2], basis="mass")
mus: List[float] = ewmix.viscosity([280.0, 300.0], 0.3)
means: List[float] = lib.mean_molar_mass([0.1, 0.2])
grid = ewmix.viscosity(np.array([[280.0], [300.0]]), np.linspace(0.0, 1.0, 5))
into = np.empty(5)
ewmix.density(300.0, np.linspace(0.0, 1.0, 5), out=into)
ewmix.enthalpy(np.float64(298.15), 0.5)
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    lib.enthalpy(400.0, 0.5)
    lib.viscosity(1.0, 0.5)
errno_left: int = ewmix.last_errno() + lib.last_errno
kinds: List[type] = [ewmix.PhysicalRangeWarning, ewmix.RangeWarning]

xval = [0.0, 0.0, 298.15, 0.0, 0.0, 0.0, 0.5, 0.5]
yval = [0.0] * 6
lib.SU55IF_PULMOLWTS(xval, 2, yval, 2, [3, 5, 7], [4])
lib.SU55IF_PULAVMOLW(xval, 2, yval, 0, [7], [4])
lib.SU55IF_PULDMASS(xval, 2, yval, 0, [3, 5, 7], [4])
lib.SU55IF_PULENTH(xval, 2, yval, 0, [3, 5, 7], [4])
lib.SU55IF_PULVISC(xval, 2, yval, 0, [3, 5, 7], [4])
print(version, masses, mean, rho, h, mu, celsius, by_mass, mus, means, grid.shape, into[0], len(caught),
      errno_left, yval[3])
