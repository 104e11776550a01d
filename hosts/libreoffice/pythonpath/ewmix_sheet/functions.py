"""The worksheet functions, on Python values: Calc's arguments in, a float
(every argument a single value) or a tuple of rows of floats out.

Each point is computed as ewmix-props computes it: T in C becomes
T + 273.15 K (one binary64 sum), mass fractions become mole fractions with
the library's own molar masses (n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2)),
x(water) left out is 1 - x(ethanol), and the library's result is returned
as it is. An infinite or NaN result is returned too, which Calc shows as
an error value. A single cell is one call of the library's routine; the
cells of an array formula are computed by the extension's array module
(array_code.py), a block of 256 points at a time, with the same bits."""

import math

from . import array_code as _array_code
from . import library as _library
from . import rules
from .arguments import ArgumentError, broadcast, choice, matrix

CELSIUS_OFFSET = 273.15


def divide(a, b):
    """a / b as IEEE-754 divides, where Python would raise: two zero
    fractions give 0/0 = NaN, as in ewmix-props, and fractions of opposite
    signs whose moles cancel give an infinity."""
    if b != 0.0:
        return a / b
    if a != a or a == 0.0:
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


class Call:
    """The arguments of one call, read: rows x columns points, each input a
    Matrix (t None where T is not read, x_water None for 1 - x(ethanol)),
    T in C or K, fractions by mass (with the library's molar masses) or by
    mole."""
    __slots__ = ("rows", "columns", "t", "x_ethanol", "x_water", "celsius", "molar_masses")

    @property
    def basis(self):
        return "mass" if self.molar_masses is not None else "mole"


def read(temperature, x_ethanol, x_water, temperature_unit, basis, needs_t=True):
    """The Call these arguments make, or ArgumentError (LibraryMissing for
    the mass basis, whose molar masses are the library's)."""
    call = Call()
    call.celsius = choice(temperature_unit, "the temperature unit", "K", "C")
    mass = choice(basis, "the basis", "mole", "mass")
    if x_ethanol is None:
        raise ArgumentError("x(ethanol): missing")
    call.x_ethanol = matrix(x_ethanol, "x(ethanol)")
    inputs = [call.x_ethanol]
    call.x_water = matrix(x_water, "x(water)") if x_water is not None else None
    if call.x_water is not None:
        inputs.append(call.x_water)
    call.t = None
    if needs_t:
        if temperature is None:
            raise ArgumentError("T: missing")
        call.t = matrix(temperature, "T")
        inputs.append(call.t)
    call.rows, call.columns = broadcast(inputs)
    call.molar_masses = _library.library().molar_masses() if mass else None
    return call


class Point:
    __slots__ = ("t_kelvin", "given", "x")


def points(call):
    """Each point of a Call in the form the routines take, one at a time."""
    molar_mass = call.molar_masses
    result = []
    for r in range(call.rows):
        for c in range(call.columns):
            p = Point()
            x1 = call.x_ethanol.at(r, c)
            x2 = call.x_water.at(r, c) if call.x_water is not None else 1.0 - x1
            p.given = (x1, x2)
            if molar_mass is not None:
                n1 = x1 / molar_mass[0]
                n2 = x2 / molar_mass[1]
                total = n1 + n2
                x1 = divide(n1, total)
                x2 = divide(n2, total)
            p.x = (x1, x2)
            if call.t is not None:
                t = call.t.at(r, c)
                p.t_kelvin = t + CELSIUS_OFFSET if call.celsius else t
            else:
                p.t_kelvin = None
            result.append(p)
    return result


def values(routine, call, arrays):
    """The routine's result at every point of `call`, row by row: through
    the extension's array module `arrays` (array_code.ArrayCode), or, with
    None, one point at a time through the library's routine."""
    if arrays is not None:
        return arrays.table(routine, call.rows, call.columns, call.t, call.x_ethanol,
                            call.x_water, CELSIUS_OFFSET if call.celsius else None,
                            call.molar_masses)
    return _library.library().evaluate(
        routine, [(p.t_kelvin if call.t is not None else 0.0, p.x[0], p.x[1])
                  for p in points(call)])


def _shaped(rows, columns, cells, single):
    if single:
        return cells[0]
    # Rows of `columns` cells each: zip takes them from one iterator in turn.
    return tuple(zip(*[iter(cells)] * columns))


def _single(*arguments):
    return not any(isinstance(a, (tuple, list)) for a in arguments)


def molar_masses():
    return (_library.library().molar_masses(),)


def _property(routine, temperature, x_ethanol, x_water, temperature_unit, basis, needs_t=True):
    """A single cell's value one point through the routine; an array
    formula's through the array module, where the extension has one."""
    call = read(temperature, x_ethanol, x_water, temperature_unit, basis, needs_t)
    _library.library()  # a library that cannot be loaded is an error for arrays too
    single = _single(temperature, x_ethanol, x_water)
    return _shaped(call.rows, call.columns,
                   values(routine, call, None if single else _array_code.bundled()), single)


def mean_molar_mass(x_ethanol, x_water, basis):
    return _property("SU55IF_PULAVMOLW", None, x_ethanol, x_water, None, basis, needs_t=False)


def density(temperature, x_ethanol, x_water, temperature_unit, basis):
    return _property("SU55IF_PULDMASS", temperature, x_ethanol, x_water, temperature_unit, basis)


def enthalpy(temperature, x_ethanol, x_water, temperature_unit, basis):
    return _property("SU55IF_PULENTH", temperature, x_ethanol, x_water, temperature_unit, basis)


def viscosity(temperature, x_ethanol, x_water, temperature_unit, basis):
    return _property("SU55IF_PULVISC", temperature, x_ethanol, x_water, temperature_unit, basis)


def check(temperature, x_ethanol, x_water, temperature_unit, basis):
    """The warnings of each point, joined by "; ", "" where there are none;
    or the reason the property functions give an error for these arguments.
    T left out is not checked, as for the mean molar mass."""
    try:
        call = read(temperature, x_ethanol, x_water, temperature_unit, basis,
                    needs_t=temperature is not None)
    except (ArgumentError, _library.LibraryMissing) as error:
        return str(error)
    texts = []
    for p in points(call):
        said = []
        if p.t_kelvin is not None:
            warning = rules.temperature_warning(p.t_kelvin)
            if warning:
                said.append(warning)
        said.extend(rules.fraction_warnings(p.given[0], p.given[1], call.basis))
        texts.append("; ".join(said))
    return _shaped(call.rows, call.columns, texts, _single(temperature, x_ethanol, x_water))
