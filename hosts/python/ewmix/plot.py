"""Charts of one property against temperature or composition, several
curves to a chart, drawn with matplotlib (imported only here), with the
published measurements near each curve as points beside it: the digits of
a curve are the model's exact bits, the points show how far the model is
from the liquids (docs/accuracy.md).

The measurements are read from measurements.csv (shipped beside this
package; data/measurements.csv in the source tree), as the calculator page
reads them, and placed on a curve by the same rule: a data set whose
compositions span the curve's gives points at its temperatures, a data set
whose temperatures span the curve's gives points at its compositions, each
interpolated to the curve between the two nearest entries."""

import csv
import io
import math
import os
from collections import namedtuple

from . import _routines

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_MEASUREMENT_PLACES = (os.path.join(_PACKAGE_DIR, "measurements.csv"),
                       os.path.join(_PACKAGE_DIR, "..", "..", "..", "data", "measurements.csv"))

# The properties a chart can show, by their command-line names: (title, the
# chart's unit, the factor from the library's unit to it: one binary64
# multiplication per value).
PROPERTIES = {r.command: (r.title, r.chart_unit, r.chart_factor)
              for r in _routines.POINT_ROUTINES}

# °C = K - 273.15 on the temperature axis and in curve labels.
CELSIUS_OFFSET = 273.15

# The measured quantity of each property that has one, in the chart's unit.
MEASURED_QUANTITY = {"density": "density", "enthalpy": "enthalpy_from_0C",
                     "viscosity": "viscosity"}

# A data set measured at one temperature stands for points within this many
# kelvin of it; otherwise a point must lie between its temperatures.
TEMPERATURE_MARGIN_K = 1.0

# The most values a chart takes, all curves together, refused before
# anything is computed: matplotlib keeps about 190 bytes per plotted value
# (the line's path, its transforms' caches, the renderer's copies),
# measured at its peak as 245 MB and 4.6 s for 10^6 values in one PNG or
# SVG and 425 MB for 2*10^6. 10^6 values fit in the memory of a small
# machine and are far more than a figure a few thousand pixels wide shows.
MAX_PLOTTED_VALUES = 1000000

Measurement = namedtuple("Measurement", [
    "quantity", "unit", "t_celsius", "mass_percent", "pressure_mpa", "value", "source"])
Source = namedtuple("Source", ["key", "label", "citation"])


def read_measurements(path=None):
    """The published measurements: ([Measurement], {key: Source}). The
    sources are the file's header lines "# source key | label | citation"."""
    places = [path] if path is not None else _MEASUREMENT_PLACES
    for place in places:
        if os.path.isfile(place):
            break
    else:
        raise FileNotFoundError("the package's measurements.csv is missing: " + ", ".join(places))
    sources = {}
    lines = []
    with open(place, encoding="utf-8", newline="") as f:
        for line in f:
            if line.startswith("# source "):
                key, label, citation = (part.strip() for part in line[9:].split("|", 2))
                sources[key] = Source(key, label, citation)
            elif not line.startswith("#"):
                lines.append(line)
    rows = []
    for row in csv.DictReader(lines):
        if row["source"] not in sources:
            raise ValueError("%s: the source %r is not in the header" % (place, row["source"]))
        rows.append(Measurement(row["quantity"], row["unit"], float(row["T_C"]),
                                float(row["ethanol_mass_percent"]), float(row["pressure_MPa"]),
                                float(row["value"]), row["source"]))
    return rows, sources


class DataSet:
    """The measurements of one quantity from one source: a grid of
    temperatures by mass percents, every node measured."""

    def __init__(self, rows):
        self.quantity = rows[0].quantity
        self.source = rows[0].source
        self.temperatures = sorted({r.t_celsius for r in rows})
        self.percents = sorted({r.mass_percent for r in rows})
        self.values = {(r.t_celsius, r.mass_percent): r.value for r in rows}
        if len(self.values) != len(self.temperatures) * len(self.percents):
            raise ValueError("the %s of %s is not a full grid of temperatures and compositions"
                             % (self.quantity, self.source))

    def covers_temperature(self, t_celsius):
        t = self.temperatures
        if len(t) == 1:
            return abs(t_celsius - t[0]) <= TEMPERATURE_MARGIN_K
        return t[0] <= t_celsius <= t[-1]

    def covers_composition(self, percent):
        return self.percents[0] <= percent <= self.percents[-1]

    def at(self, t_celsius, percent):
        """The value interpolated to (t_celsius, percent), which the set
        covers: linearly in composition at the two nearest temperatures,
        then in temperature: linearly, but for the viscosity, which falls
        about exponentially with temperature, in its logarithm."""
        t0, t1, ft = _bracket(self.temperatures, t_celsius)
        w0, w1, fw = _bracket(self.percents, percent)

        def along_composition(t):
            a, b = self.values[t, w0], self.values[t, w1]
            return a if fw == 0.0 else a + fw * (b - a)
        a, b = along_composition(t0), along_composition(t1)
        if ft == 0.0:
            return a
        if self.quantity == "viscosity":
            return math.exp(math.log(a) + ft * (math.log(b) - math.log(a)))
        return a + ft * (b - a)


def _bracket(nodes, v):
    """The nodes on either side of v and v's fraction of the way between
    them; a single node, or v at or beyond an end, gives that node."""
    if len(nodes) == 1 or v <= nodes[0]:
        return nodes[0], nodes[0], 0.0
    for lo, hi in zip(nodes, nodes[1:]):
        if v < hi:
            return lo, hi, (v - lo) / (hi - lo)
    return nodes[-1], nodes[-1], 0.0


def data_sets(measurements=None):
    """The data sets of each quantity, {quantity: [DataSet]}: those of a
    single composition (a pure liquid) first, then in the file's order."""
    rows, _ = measurements if measurements is not None else read_measurements()
    grouped = {}
    for r in rows:
        grouped.setdefault((r.quantity, r.source), []).append(r)
    sets = {}
    for (quantity, _source), group in grouped.items():
        sets.setdefault(quantity, []).append(DataSet(group))
    for quantity in sets:
        sets[quantity].sort(key=lambda s: len(s.percents) != 1)
    return sets


def mass_percent(x_ethanol, x_water, molar_masses):
    """Ethanol in percent by mass, with the library's molar masses."""
    p1 = x_ethanol * molar_masses[0]
    p2 = x_water * molar_masses[1]
    return 100.0 * p1 / (p1 + p2)


def points_against_t(sets, percent):
    """[(source, T in C, value)] near a curve at `percent` ethanol by mass."""
    return [(s.source, t, s.at(t, percent))
            for s in sets if s.covers_composition(percent) for t in s.temperatures]


def points_against_x(sets, t_celsius):
    """[(source, mass percent, value)] near a curve at `t_celsius`."""
    return [(s.source, w, s.at(t_celsius, w))
            for s in sets if s.covers_temperature(t_celsius) for w in s.percents]


def _evaluate(library, prop, temperatures, x_ethanol):
    routine = _routines.BY_COMMAND[prop]
    if not routine.takes_t:
        return getattr(library, routine.function)(x_ethanol)
    return getattr(library, routine.function)(temperatures, x_ethanol)


def check_size(temperatures, x_ethanol):
    """Refuses, before anything is computed, a chart with more values than
    MAX_PLOTTED_VALUES."""
    if len(temperatures) * len(x_ethanol) > MAX_PLOTTED_VALUES:
        raise ValueError("a chart shows at most %d values (--T times --x1 points), not %d"
                         % (MAX_PLOTTED_VALUES, len(temperatures) * len(x_ethanol)))


def draw(library, prop, against, temperatures, x_ethanol, output, t_unit="K", title=None,
         dpi=100, measurements=True):
    """Draws `prop` against "T" (one curve per ethanol mole fraction) or
    against "x1" (one curve per temperature) and saves the chart to `output`,
    whose suffix (.png, .svg, .pdf) chooses the format. Temperatures are in
    K; t_unit "C" shows them in °C. With `measurements`, the published
    measurements near each curve are drawn as points in its colour (in an
    SVG, in groups whose ids start "measured-"). Returns whether any
    measurement was drawn."""
    if prop not in PROPERTIES:
        raise ValueError("no property '%s'; choose from %s" % (prop, ", ".join(PROPERTIES)))
    if against not in ("T", "x1"):
        raise ValueError("plot against T or x1, not '%s'" % against)
    check_size(temperatures, x_ethanol)
    import matplotlib
    matplotlib.use("Agg")
    # Text in an SVG stays text: searchable, and a smaller file.
    matplotlib.rcParams["svg.fonttype"] = "none"
    from matplotlib import pyplot

    name, unit, factor = PROPERTIES[prop]
    sets = []
    if measurements and prop in MEASURED_QUANTITY:
        sets = data_sets().get(MEASURED_QUANTITY[prop], [])
    masses = library.molar_masses() if sets else None

    def shown_t(t):
        return t - CELSIUS_OFFSET if t_unit == "C" else t
    t_label = "°C" if t_unit == "C" else "K"

    figure, axes = pyplot.subplots(figsize=(6.4, 4.2))
    drawn_points = False
    if against == "T":
        for x1 in x_ethanol:
            values = _evaluate(library, prop, temperatures, [x1] * len(temperatures))
            line, = axes.plot([shown_t(t) for t in temperatures], [v * factor for v in values],
                              label="x(ethanol) = %g" % x1)
            if sets and 0.0 <= x1 <= 1.0:
                points = points_against_t(sets, mass_percent(x1, 1.0 - x1, masses))
                points = [p for p in points if temperatures[0] <= p[1] + CELSIUS_OFFSET
                          <= temperatures[-1] or temperatures[-1] <= p[1] + CELSIUS_OFFSET
                          <= temperatures[0]]
                if points:
                    axes.plot([shown_t(p[1] + CELSIUS_OFFSET) for p in points],
                              [p[2] for p in points], "o", color=line.get_color(),
                              markersize=4, gid="measured-%d" % len(axes.lines))
                    drawn_points = True
        axes.set_xlabel("Temperature [%s]" % t_label)
    else:
        for t in temperatures:
            values = _evaluate(library, prop, [t] * len(x_ethanol), x_ethanol)
            line, = axes.plot(x_ethanol, [v * factor for v in values],
                              label="T = %g %s" % (shown_t(t), t_label))
            if sets:
                points = points_against_x(sets, t - CELSIUS_OFFSET)
                if points:
                    axes.plot([_mole_fraction(p[1], masses) for p in points],
                              [p[2] for p in points], "o", color=line.get_color(),
                              markersize=4, gid="measured-%d" % len(axes.lines))
                    drawn_points = True
        axes.set_xlabel("Ethanol mole fraction x(1), water x(2) = 1 - x(1)")
    if drawn_points:
        axes.plot([], [], "o", color="0.4", markersize=4,
                  label="measured (data/measurements.csv)")
    axes.set_ylabel("%s [%s]" % (name, unit))
    axes.set_title(title if title is not None else "%s of liquid ethanol-water (ewmix)" % name)
    axes.grid(True, alpha=0.3)
    axes.legend(fontsize="small")
    figure.tight_layout()
    # Drawn into memory and written here: matplotlib's own writing of a
    # file lets a failed write pass (a full disk gives an empty or cut file
    # and no error). The format is the suffix's, as matplotlib chooses it.
    suffix = os.path.splitext(output)[1][1:].lower()
    image = io.BytesIO()
    figure.savefig(image, format=suffix or matplotlib.rcParams["savefig.format"], dpi=dpi)
    pyplot.close(figure)
    try:
        with open(output, "wb") as f:
            f.write(image.getbuffer())
    except OSError as error:
        raise OSError("cannot write %s: %s" % (output, error.strerror or error)) from None
    return drawn_points


def _mole_fraction(percent, molar_masses):
    n1 = percent / molar_masses[0]
    n2 = (100.0 - percent) / molar_masses[1]
    return n1 / (n1 + n2)


__all__ = ["PROPERTIES", "CELSIUS_OFFSET", "MAX_PLOTTED_VALUES", "MEASURED_QUANTITY",
           "Measurement", "Source", "DataSet", "read_measurements", "data_sets",
           "mass_percent", "points_against_t", "points_against_x", "check_size", "draw"]
