"""Charts of one property against temperature or composition, several
curves to a chart, drawn with matplotlib (imported only here)."""

from . import _routines

# The properties a chart can show, by their command-line names: (title, the
# chart's unit, the factor from the library's unit to it: one binary64
# multiplication per value).
PROPERTIES = {r.command: (r.title, r.chart_unit, r.chart_factor)
              for r in _routines.POINT_ROUTINES}

# °C = K - 273.15 on the temperature axis and in curve labels.
CELSIUS_OFFSET = 273.15


def _evaluate(library, prop, temperatures, x_ethanol):
    routine = _routines.BY_COMMAND[prop]
    if not routine.takes_t:
        return getattr(library, routine.function)(x_ethanol)
    return getattr(library, routine.function)(temperatures, x_ethanol)


def draw(library, prop, against, temperatures, x_ethanol, output, t_unit="K", title=None,
         dpi=100):
    """Draws `prop` against "T" (one curve per ethanol mole fraction) or
    against "x1" (one curve per temperature) and saves the chart to `output`,
    whose suffix (.png, .svg, .pdf) chooses the format. Temperatures are in
    K; t_unit "C" shows them in °C."""
    import matplotlib
    matplotlib.use("Agg")
    # Text in an SVG stays text: searchable, and a smaller file.
    matplotlib.rcParams["svg.fonttype"] = "none"
    from matplotlib import pyplot

    if prop not in PROPERTIES:
        raise ValueError("no property '%s'; choose from %s" % (prop, ", ".join(PROPERTIES)))
    name, unit, factor = PROPERTIES[prop]

    def shown_t(t):
        return t - CELSIUS_OFFSET if t_unit == "C" else t
    t_label = "°C" if t_unit == "C" else "K"

    figure, axes = pyplot.subplots(figsize=(6.4, 4.2))
    if against == "T":
        for x1 in x_ethanol:
            values = _evaluate(library, prop, temperatures, [x1] * len(temperatures))
            axes.plot([shown_t(t) for t in temperatures], [v * factor for v in values],
                      label="x(ethanol) = %g" % x1)
        axes.set_xlabel("Temperature [%s]" % t_label)
    elif against == "x1":
        for t in temperatures:
            values = _evaluate(library, prop, [t] * len(x_ethanol), x_ethanol)
            axes.plot(x_ethanol, [v * factor for v in values],
                      label="T = %g %s" % (shown_t(t), t_label))
        axes.set_xlabel("Ethanol mole fraction x(1), water x(2) = 1 - x(1)")
    else:
        raise ValueError("plot against T or x1, not '%s'" % against)
    axes.set_ylabel("%s [%s]" % (name, unit))
    axes.set_title(title if title is not None else "%s of liquid ethanol-water (ewmix)" % name)
    axes.grid(True, alpha=0.3)
    axes.legend(fontsize="small")
    figure.tight_layout()
    figure.savefig(output, dpi=dpi)
    pyplot.close(figure)


__all__ = ["PROPERTIES", "CELSIUS_OFFSET", "draw"]
