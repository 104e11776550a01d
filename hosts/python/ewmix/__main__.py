"""python3 -m ewmix: values and charts from the command line.

  python3 -m ewmix value enthalpy 298.15 0.5
  python3 -m ewmix value mean-molar-mass 0.25,0.5
  python3 -m ewmix plot viscosity --against T --T 273.15:353.15:1 \\
      --x1 0,0.25,0.5,0.75,1 -o viscosity.png

Values are read as ewmix-props reads them: a number, a comma list or a
range start:stop:step, finite numbers only, and the same point limit.
Every error is one line on stderr and exit status 2; a warning about the
input is one line on stderr.
"""

import argparse
import sys
import warnings

from . import Library, _routines, _values, plot

PROGRAM = "python3 -m ewmix"


class _Parser(argparse.ArgumentParser):
    """argparse's mistakes in one line, as every other error."""

    def error(self, message):
        raise ValueError(message)


def _arguments():
    parser = _Parser(
        prog=PROGRAM,
        description="Properties of a liquid ethanol-water mixture from the ewmix library. "
                    "Temperatures in K (or °C with --T-unit C), compositions as ethanol "
                    "mole fractions x1, water being 1 - x1. Values are numbers, lists a,b,c "
                    "or ranges start:stop:step, as ewmix-props takes them.")
    parser.add_argument("--library", help="the ewmix library to load (default: searched)")
    commands = parser.add_subparsers(dest="command", required=True, parser_class=_Parser)

    value = commands.add_parser(
        "value", help="print a property exactly (repr), one line per point",
        description="T x1 [x2] for the density, enthalpy and viscosity; x1 [x2] for the "
                    "mean molar mass, which takes no temperature.")
    value.add_argument("property", choices=sorted(plot.PROPERTIES))
    # Everything after the property, so that a value may start with a minus.
    value.add_argument("values", nargs=argparse.REMAINDER, metavar="value",
                       help="(T) x1 [x2]: numbers, lists or ranges")

    chart = commands.add_parser("plot", help="draw a chart to PNG or SVG")
    chart.add_argument("property", choices=sorted(plot.PROPERTIES))
    chart.add_argument("--against", choices=("T", "x1"), default="T",
                       help="the horizontal axis; the other input gives one curve per value")
    chart.add_argument("--T", default="273.15:353.15:1",
                       help="temperatures: a value, a list a,b,c or start:stop:step")
    chart.add_argument("--x1", default="0,0.25,0.5,0.75,1",
                       help="ethanol mole fractions: a value, a list or start:stop:step")
    chart.add_argument("--T-unit", choices=("K", "C"), default="K", dest="t_unit",
                       help="unit of --T and of the chart's temperatures (°C = K - 273.15)")
    chart.add_argument("--title")
    chart.add_argument("--dpi", type=int, default=100)
    chart.add_argument("-o", "--output", required=True,
                       help="the chart file; .png or .svg (or any format matplotlib writes)")
    return parser


def _value(library, prop, texts):
    routine = _routines.BY_COMMAND[prop]
    names = (["T"] if routine.takes_t else []) + ["x1", "x2"]
    if not len(names) - 1 <= len(texts) <= len(names):
        raise ValueError("value %s takes %s" % (prop, " ".join(
            names[:-1] + ["[%s]" % names[-1]])))
    values = [_values.parse_values(text, name) for text, name in zip(texts, names)]
    lengths = {len(v) for v in values if len(v) != 1}
    if len(lengths) > 1:
        raise ValueError("the lists have different lengths: %s" % sorted(lengths))
    function = getattr(library, routine.function)
    arguments = [v[0] if len(v) == 1 else v for v in values]
    result = function(*arguments)
    for v in result if isinstance(result, list) else [result]:
        print(repr(v))


def _plot(library, args):
    temperatures = _values.parse_values(args.T, "--T")
    if args.t_unit == "C":
        temperatures = [t + plot.CELSIUS_OFFSET for t in temperatures]
    x_ethanol = _values.parse_values(args.x1, "--x1")
    if len(temperatures) > _values.MAX_POINTS // len(x_ethanol):
        raise ValueError("the grid of --T and --x1 has more than %d points" % _values.MAX_POINTS)
    try:
        import matplotlib  # noqa: F401 -- only to say plainly that it is missing
    except ImportError:
        raise ValueError("plot needs matplotlib (Debian's python3-matplotlib)") from None
    plot.draw(library, args.property, args.against, temperatures, x_ethanol, args.output,
              t_unit=args.t_unit, title=args.title, dpi=args.dpi)


def _one_line_warning(message, category, filename, lineno, file=None, line=None):
    print("%s: warning: %s" % (PROGRAM, message), file=sys.stderr)


def main(argv=None):
    warnings.showwarning = _one_line_warning
    try:
        args = _arguments().parse_args(argv)
        library = Library(args.library)
        if args.command == "value":
            _value(library, args.property, args.values)
        else:
            _plot(library, args)
        sys.stdout.flush()
        return 0
    except (OSError, ValueError, TypeError, OverflowError) as error:
        print("%s: %s" % (PROGRAM, str(error).replace("\n", " ")), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
