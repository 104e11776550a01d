"""The worksheet functions, on Python values: Calc's arguments in, a float
(every argument a single value) or a tuple of rows of floats out.

Each point is computed as ewmix-props computes it: T in C becomes
T + 273.15 K (one binary64 sum), mass fractions become mole fractions with
the library's own molar masses (n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2)),
x(water) left out is 1 - x(ethanol), and the library's result is returned
as it is. An infinite or NaN result is returned too, which Calc shows as
an error value."""

import math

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


class Point:
    __slots__ = ("t_kelvin", "given", "x")


def _points(temperature, x_ethanol, x_water, temperature_unit, basis, needs_t=True):
    """The points of a call, (rows, columns, [Point]), or ArgumentError."""
    celsius = choice(temperature_unit, "the temperature unit", "K", "C")
    mass = choice(basis, "the basis", "mole", "mass")
    if x_ethanol is None:
        raise ArgumentError("x(ethanol): missing")
    inputs = [matrix(x_ethanol, "x(ethanol)")]
    if x_water is not None:
        inputs.append(matrix(x_water, "x(water)"))
    if needs_t:
        if temperature is None:
            raise ArgumentError("T: missing")
        inputs.append(matrix(temperature, "T"))
    rows, columns = broadcast(inputs)
    molar_mass = _library.library().molar_masses() if mass else None
    points = []
    for r in range(rows):
        for c in range(columns):
            p = Point()
            x1 = inputs[0].at(r, c)
            x2 = inputs[1].at(r, c) if x_water is not None else 1.0 - x1
            p.given = (x1, x2)
            if mass:
                n1 = x1 / molar_mass[0]
                n2 = x2 / molar_mass[1]
                total = n1 + n2
                x1 = divide(n1, total)
                x2 = divide(n2, total)
            p.x = (x1, x2)
            if needs_t:
                t = inputs[-1].at(r, c)
                p.t_kelvin = t + CELSIUS_OFFSET if celsius else t
            else:
                p.t_kelvin = None
            points.append(p)
    return rows, columns, points, mass


def _shaped(rows, columns, values, single):
    if single:
        return values[0]
    return tuple(tuple(values[r * columns:(r + 1) * columns]) for r in range(rows))


def _single(*arguments):
    return not any(isinstance(a, (tuple, list)) for a in arguments)


def molar_masses():
    return (_library.library().molar_masses(),)


def _property(routine, temperature, x_ethanol, x_water, temperature_unit, basis, needs_t=True):
    rows, columns, points, _ = _points(temperature, x_ethanol, x_water, temperature_unit, basis,
                                       needs_t)
    values = _library.library().evaluate(
        routine, [(p.t_kelvin if needs_t else 0.0, p.x[0], p.x[1]) for p in points])
    return _shaped(rows, columns, values, _single(temperature, x_ethanol, x_water))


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
        rows, columns, points, mass = _points(temperature, x_ethanol, x_water, temperature_unit,
                                              basis, needs_t=temperature is not None)
    except (ArgumentError, _library.LibraryMissing) as error:
        return str(error)
    texts = []
    for p in points:
        said = []
        if p.t_kelvin is not None:
            warning = rules.temperature_warning(p.t_kelvin)
            if warning:
                said.append(warning)
        said.extend(rules.fraction_warnings(p.given[0], p.given[1], "mass" if mass else "mole"))
        texts.append("; ".join(said))
    return _shaped(rows, columns, texts, _single(temperature, x_ethanol, x_water))
