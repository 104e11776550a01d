"""The five routines, described once: what each reads, what it gives, and
how the package presents it. Every layer of the package (the raw calls, the
per-point calls, the array loops, the charts and the command line) reads
this table instead of comparing routine names.

The host's argument list is the same for all five (XVAL, NC, YVAL, NCY,
IXPOS, IYPOS, SPARE); what differs is which positions a routine reads and
how many entries it reads or writes from each:

  takes_t      the routine has a temperature input at IXPOS(1) (the three-
               input routines; the density takes it and never reads it)
  reads_t      when T is read: ALWAYS, WITH_COMPOSITION (only when NC >= 1,
               as the enthalpy reads T for its components' sums) or NEVER
  composition  the index into IXPOS of the composition's position, or None
  composition_count
               NC: NC entries clamped to 0..2; or a fixed count
  result_count 1, or NCY (clamped to 0..2) for the vector of molar masses
  sets_errno   the routine may leave errno set (the viscosity's powers)
"""

from collections import namedtuple

ALWAYS = "always"
WITH_COMPOSITION = "with composition"
NEVER = "never"
NC = "NC"
NCY = "NCY"

# The component count of the data set: counts are clamped to it where the
# package checks what a call may touch.
COMPONENTS = 2

Routine = namedtuple("Routine", [
    "name",               # the exported name
    "function",           # the package's function (ewmix.density, ...)
    "command",            # the name on the command line (mean-molar-mass, ...)
    "takes_t", "reads_t", "composition", "composition_count", "result_count", "sets_errno",
    "title", "unit",      # the property and the library's unit for it
    "chart_unit", "chart_factor",  # a chart's unit, and the factor from the library's
])

ROUTINES = (
    Routine("SU55IF_PULAVMOLW", "mean_molar_mass", "mean-molar-mass",
            False, NEVER, 0, NC, 1, False, "Mean molar mass", "kg/kmol", "kg/kmol", 1.0),
    Routine("SU55IF_PULDMASS", "density", "density",
            True, NEVER, 2, NC, 1, False, "Mass density", "kg/m³", "kg/m³", 1.0),
    Routine("SU55IF_PULENTH", "enthalpy", "enthalpy",
            True, WITH_COMPOSITION, 2, NC, 1, False,
            "Molar enthalpy relative to 273.15 K", "kJ/mol", "kJ/mol", 1.0),
    Routine("SU55IF_PULMOLWTS", "molar_masses", "molar-masses",
            False, NEVER, None, 0, NCY, False, "Component molar masses", "kg/kmol", "kg/kmol", 1.0),
    Routine("SU55IF_PULVISC", "viscosity", "viscosity",
            True, ALWAYS, 2, COMPONENTS, 1, True, "Dynamic viscosity", "Pa·s", "mPa·s", 1000.0),
)

ROUTINE_NAMES = tuple(r.name for r in ROUTINES)
BY_NAME = {r.name: r for r in ROUTINES}
BY_FUNCTION = {r.function: r for r in ROUTINES}
BY_COMMAND = {r.command: r for r in ROUTINES}

# The routines that give one value at a point of (T,) x(1), x(2): the
# package's property functions, its array loops and its commands.
POINT_ROUTINES = tuple(r for r in ROUTINES if r.composition is not None)


def clamp_count(count):
    """A count as the routines use it: 0 or below reads nothing, above the
    data set's two components is never read past them."""
    return max(0, min(int(count), COMPONENTS))


def touched(routine, nc, ncy, ixpos, iypos):
    """The (vector, first position, entry count) ranges a call of `routine`
    with these arguments may read or write, "x" for XVAL and "y" for YVAL."""
    ranges = []
    if routine.reads_t == ALWAYS:
        ranges.append(("x", ixpos[0], 1))
    elif routine.reads_t == WITH_COMPOSITION:
        ranges.append(("x", ixpos[0], 1 if nc >= 1 else 0))
    if routine.composition is not None:
        count = clamp_count(nc) if routine.composition_count == NC else routine.composition_count
        ranges.append(("x", ixpos[routine.composition], count))
    count = clamp_count(ncy) if routine.result_count == NCY else routine.result_count
    ranges.append(("y", iypos[0], count))
    return ranges


def point_positions(routine):
    """IXPOS for one point laid out as the package lays it out: T, the
    unread second input, x(1), x(2) at positions 1 to 4."""
    positions = [1, 2, 0] if routine.takes_t else [0, 0, 0]
    positions[routine.composition] = 3
    return tuple(positions)


def water_fraction(x_ethanol, x_water):
    """x(2) of a point: `x_water` when given, else 1 - x(1), one binary64
    subtraction (of floats or numpy arrays alike), as every property call
    of the package and its array loops derive it."""
    return 1.0 - x_ethanol if x_water is None else x_water
