"""python3 -m ewmix: values and charts from the command line.

  python3 -m ewmix value enthalpy 298.15 0.5
  python3 -m ewmix plot viscosity --against T --T 273.15:353.15:1 \\
      --x1 0,0.25,0.5,0.75,1 -o viscosity.png
"""

import argparse
import sys

from . import Library, _routines, _values, plot


def _arguments():
    parser = argparse.ArgumentParser(
        prog="python3 -m ewmix",
        description="Properties of a liquid ethanol-water mixture from the ewmix library. "
                    "Temperatures in K (or °C with --T-unit C), compositions as ethanol "
                    "mole fractions x1, water being 1 - x1.")
    parser.add_argument("--library", help="the ewmix library to load (default: searched)")
    commands = parser.add_subparsers(dest="command", required=True)

    value = commands.add_parser("value", help="print one property, exactly (repr)")
    value.add_argument("property", choices=sorted(plot.PROPERTIES))
    value.add_argument("T", type=float, help="temperature, K")
    value.add_argument("x1", type=float, help="ethanol mole fraction")
    value.add_argument("x2", type=float, nargs="?", help="water mole fraction (1 - x1)")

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


def main(argv=None):
    args = _arguments().parse_args(argv)
    try:
        library = Library(args.library)
        if args.command == "value":
            routine = _routines.BY_COMMAND[args.property]
            function = getattr(library, routine.function)
            if routine.takes_t:
                result = function(args.T, args.x1, args.x2)
            else:
                result = function(args.x1, args.x2)
            print(repr(result))
            return 0
        temperatures = _values.parse_values(args.T, "--T")
        if args.t_unit == "C":
            temperatures = [t + plot.CELSIUS_OFFSET for t in temperatures]
        x_ethanol = _values.parse_values(args.x1, "--x1")
        plot.draw(library, args.property, args.against, temperatures, x_ethanol, args.output,
                  t_unit=args.t_unit, title=args.title, dpi=args.dpi)
        return 0
    except (OSError, ValueError) as error:
        print("python3 -m ewmix: %s" % error, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
