"""python3 -m ewmix: values and charts from the command line.

  python3 -m ewmix value enthalpy 298.15 0.5
  python3 -m ewmix value --T-unit C --basis mass density 25 0.4
  python3 -m ewmix value mean-molar-mass 0.25,0.5
  python3 -m ewmix plot viscosity --against T --T 273.15:353.15:1 \\
      --x1 0,0.25,0.5,0.75,1 -o viscosity.png

Values are read as ewmix-props reads them: a number, a comma list or a
range start:stop:step, finite numbers only, and the same point limit; with
--T-unit C and --basis mass they are converted as ewmix-props converts
them. A chart takes at most plot.MAX_PLOTTED_VALUES values. Every error,
a failed write of the output or of the help included, is one line on
stderr and exit status 2; a warning about the input is one line on stderr.
"""

import argparse
import os
import sys
import warnings

from . import Library, _routines, _values, plot

PROGRAM = "python3 -m ewmix"
HELP = ("-h", "--help")
# What the printed digits are worth, the line ewmix-props prints too.
ACCURACY_NOTE = ("note: the digits are the model's exact bits, not its accuracy; see "
                 "docs/accuracy.md in the ewmix sources")


class _Parser(argparse.ArgumentParser):
    """argparse's mistakes in one line, as every other error."""

    def error(self, message):
        raise ValueError(message)

    def print_help(self, file=None):
        # argparse itself would swallow a failed write of the help.
        (file or sys.stdout).write(self.format_help())


def _arguments():
    parser = _Parser(
        prog=PROGRAM,
        description="Properties of a liquid ethanol-water mixture from the ewmix library. "
                    "Temperatures in K (or °C with --T-unit C), compositions as ethanol "
                    "mole fractions x1 (or mass fractions with --basis mass), water being "
                    "1 - x1. Values are numbers, lists a,b,c or ranges start:stop:step, as "
                    "ewmix-props takes them.",
        epilog=ACCURACY_NOTE)
    parser.add_argument("--library", help="the ewmix library to load (default: searched)")
    commands = parser.add_subparsers(dest="command", required=True, parser_class=_Parser)

    value = commands.add_parser(
        "value", help="print a property exactly (repr), one line per point",
        description="T x1 [x2] for the density, enthalpy and viscosity; x1 [x2] for the "
                    "mean molar mass, which takes no temperature. The options may also "
                    "follow the property, among the values.",
        epilog=ACCURACY_NOTE)
    _unit_options(value)
    value.add_argument("property", choices=sorted(plot.PROPERTIES))
    # Everything after the property, so that a value may start with a minus;
    # the options among them are picked out by _value_options.
    value.add_argument("values", nargs=argparse.REMAINDER, metavar="value",
                       help="(T) x1 [x2]: numbers, lists or ranges")

    parser.value_parser = value
    chart = commands.add_parser(
        "plot", help="draw a chart to PNG or SVG",
        description="One curve per value of the other input, the published measurements "
                    "near each curve as points beside it. A chart takes at most %d values "
                    "(--T points times --x1 points)." % plot.MAX_PLOTTED_VALUES,
        epilog=ACCURACY_NOTE)
    chart.add_argument("property", choices=sorted(plot.PROPERTIES))
    chart.add_argument("--against", choices=("T", "x1"), default="T",
                       help="the horizontal axis; the other input gives one curve per value")
    chart.add_argument("--T", default="273.15:353.15:1",
                       help="temperatures: a value, a list a,b,c or start:stop:step")
    chart.add_argument("--x1", default="0,0.25,0.5,0.75,1",
                       help="ethanol mole fractions: a value, a list or start:stop:step")
    chart.add_argument("--T-unit", choices=("K", "C"), default="K", dest="t_unit",
                       help="unit of --T and of the chart's temperatures (°C = K - 273.15)")
    chart.add_argument("--no-measurements", dest="measurements", action="store_false",
                       help="leave out the published measurements (drawn by default as "
                            "points beside the curves; data/measurements.csv)")
    chart.add_argument("--title")
    chart.add_argument("--dpi", type=int, default=100)
    chart.add_argument("-o", "--output", required=True,
                       help="the chart file; .png or .svg (or any format matplotlib writes)")
    return parser


def _unit_options(parser):
    parser.add_argument("--T-unit", choices=("K", "C"), default="K", dest="t_unit",
                        help="unit of T: K (default) or C; T [K] = T [C] + 273.15")
    parser.add_argument("--basis", choices=("mole", "mass"), default="mole",
                        help="what x1 and x2 give: mole (default) or mass fractions, turned "
                             "into mole fractions with the library's molar masses")


def _value_options(parser, args):
    """--T-unit, --basis and --help among the values after the property,
    where argparse leaves them: they are taken out, the rest are values."""
    values = []
    texts = iter(args.values)
    for text in texts:
        name, equals, given = text.partition("=")
        if text in HELP:
            parser.print_help()
            raise _Done()
        if name in ("--T-unit", "--basis"):
            if not equals:
                given = next(texts, None)
                if given is None:
                    raise ValueError("%s needs a value" % name)
            choices = ("K", "C") if name == "--T-unit" else ("mole", "mass")
            if given not in choices:
                raise ValueError("%s: %s is not %s or %s"
                                 % (name, _values.quoted(given), choices[0], choices[1]))
            setattr(args, "t_unit" if name == "--T-unit" else "basis", given)
        else:
            values.append(text)
    return values


class _Done(Exception):
    """The help was printed: nothing more to do."""


def _value(library, prop, texts, t_unit="K", basis="mole"):
    routine = _routines.BY_COMMAND[prop]
    names = (["T"] if routine.takes_t else []) + ["x1", "x2"]
    if not len(names) - 1 <= len(texts) <= len(names):
        raise ValueError("value %s takes %s" % (prop, " ".join(
            names[:-1] + ["[%s]" % names[-1]])))
    values = [_values.parse_values(text, name) for text, name in zip(texts, names)]
    lengths = {len(v) for v in values if len(v) != 1}
    if len(lengths) > 1:
        raise ValueError("the lists have different lengths: %s" % sorted(lengths))
    # The package converts T and the fractions as ewmix-props does, and
    # checks the fractions as given (a mass fraction above 1 is one).
    units = {"basis": basis}
    if routine.takes_t:
        units["t_unit"] = t_unit
    function = getattr(library, routine.function)
    arguments = [v[0] if len(v) == 1 else v for v in values]
    result = function(*arguments, **units)
    try:
        for v in result if isinstance(result, list) else [result]:
            print(repr(v))
    except OSError as error:
        raise _output_failed(error) from None


def _plot(library, args):
    # A chart's limit, checked as the values are read, before any is made.
    limit = plot.MAX_PLOTTED_VALUES
    temperatures = _values.parse_values(args.T, "--T", max_points=limit)
    x_ethanol = _values.parse_values(args.x1, "--x1", max_points=limit)
    plot.check_size(temperatures, x_ethanol)
    if args.t_unit == "C":
        temperatures = [t + plot.CELSIUS_OFFSET for t in temperatures]
    try:
        import matplotlib  # noqa: F401 -- only to say plainly that it is missing
    except ImportError:
        raise ValueError('plot needs matplotlib: pip install "ewmix[plot]" '
                         "(or Debian's python3-matplotlib)") from None
    plot.draw(library, args.property, args.against, temperatures, x_ethanol, args.output,
              t_unit=args.t_unit, title=args.title, dpi=args.dpi,
              measurements=args.measurements)


def _one_line(message):
    """A message as one line that holds no control character: line breaks
    become spaces, and every other C0 control, DEL and C1 control (which a
    terminal may take as a command: U+009B is the CSI) is written \\xNN."""
    return "".join("\\x%02x" % ord(c) if ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f else c
                   for c in message.replace("\r\n", " ").replace("\n", " ").replace("\r", " "))


def _one_line_warning(message, category, filename, lineno, file=None, line=None):
    print("%s: warning: %s" % (PROGRAM, _one_line(str(message))), file=sys.stderr)


def _run(argv):
    parser = _arguments()
    try:
        args = parser.parse_args(argv)
    except OSError as error:       # writing the help
        raise _output_failed(error) from None
    except SystemExit as done:
        # --help at any level: printed, and a success unless the write fails.
        if done.code not in (0, None):
            raise
        return
    if args.command == "value":
        try:
            texts = _value_options(parser.value_parser, args)
        except _Done:
            return
        except OSError as error:   # writing the help
            raise _output_failed(error) from None
        _value(Library(args.library), args.property, texts, args.t_unit, args.basis)
    else:
        _plot(Library(args.library), args)


class _OutputError(Exception):
    """The output could not be written: a full disk, a closed pipe."""


def _output_failed(error):
    """The error for a failed write. The rest cannot be written either:
    standard output is pointed at the null device, so that the
    interpreter's own flush at exit does not fail a second time."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, sys.stdout.fileno())
    os.close(devnull)
    return _OutputError("cannot write the output: %s" % (error.strerror or error))


def _flush_output():
    """What was printed reaches its file here, or the failure is raised."""
    try:
        sys.stdout.flush()
    except OSError as error:
        raise _output_failed(error) from None


def main(argv=None):
    warnings.showwarning = _one_line_warning
    try:
        _run(argv)
        _flush_output()
        return 0
    except (_OutputError, OSError, ValueError, TypeError, OverflowError) as error:
        print("%s: %s" % (PROGRAM, _one_line(str(error))), file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
