"""ewmix.oxt in a headless LibreOffice Calc, as a user has it.

Installs the extension with unopkg into a throwaway profile, starts one
office for every check, writes a table of formulas into a new document,
saves it as .ods, opens that file again, recalculates and reads every cell
back through UNO as a binary64: each value must be ewmix-props' for the
same input bit for bit, each EWMIX.CHECK text its warnings as it prints
them, each bad input an error cell. Then saves the document as .xlsx and
.csv and reads the values out of those files (and out of the .ods), to the
precision each keeps: LibreOffice 7.4 writes 15 significant digits into all
three, so a file holds each value rounded to 15 digits, and only a
recalculation gives back the exact one.
Run by Debian's python3, which has LibreOffice's uno module:

    python3 calc_test.py --oxt ewmix.oxt --props ewmix-props --work DIR [--planted]

With --planted, the .oxt's array module is one with a fault planted, and
the test passes only if the array formulas' check finds it.
"""

import argparse
import csv
import json
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
from xml.etree import ElementTree

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.sheet import FormulaResult
from com.sun.star.sheet.CellFlags import VALUE
from com.sun.star.table.CellContentType import FORMULA

OFFICE = "/usr/lib/libreoffice/program"
NOBODY = 65534
# Calc's error codes: an IllegalArgumentException from an add-in, and a
# result that is no finite number.
ILLEGAL_ARGUMENT = 502
NO_NUMBER = 503

# T, x(ethanol), x(water) or None (left out: 1 - x1), T unit, basis; a text
# is written into its cell as a text, which the functions read as ewmix-props
# reads its arguments.
CASES = [
    (298.15, 0.5, 0.5, None, None),
    (298.15, 0.3, None, None, None),
    (25.0, 0.3, None, "C", None),
    (25.0, 0.4, 0.6, "C", "mass"),
    (340.0, 0.9, 0.1, "K", "mole"),
    (200.0, 0.5, None, None, None),       # outside 10 to 80 C
    (-5.0, 0.5, None, None, None),        # at or below 0 K
    (300.0, 1.2, None, None, None),       # a fraction outside [0, 1]
    (300.0, 0.3, 0.3, None, None),        # a sum other than 1
    (300.0, -0.5, 2.5, None, "mass"),     # both, by mass
    ("310.15", "0.1", None, None, None),  # decimals in text cells
    (1.0, 0.5, None, None, None),         # the viscosity overflows: an error value
    (300.0, 0.0, 0.0, None, "mass"),      # 0/0: NaN everywhere
    (5e-324, 1e-300, None, None, None),
]
PROPERTIES = [("EWMIX.MEANMOLARMASS", "mean_molar_mass_kg_per_kmol", False),
              ("EWMIX.DENSITY", "density_kg_per_m3", True),
              ("EWMIX.ENTHALPY", "enthalpy_kJ_per_mol", True),
              ("EWMIX.VISCOSITY", "viscosity_Pa_s", True)]
# Arguments the functions refuse: the error cell and EWMIX.CHECK's reason
# for the same arguments.
BAD = [
    ("=EWMIX.VISCOSITY(298.15;0.5;;\"F\")", "the temperature unit: 'F' is not K or C"),
    ("=EWMIX.DENSITY(298.15;0.5;;;\"moles\")", "the basis: 'moles' is not mole or mass"),
    ("=EWMIX.ENTHALPY(\"warm\";0.5)", "T: 'warm' is not a number"),
    ("=EWMIX.VISCOSITY(;0.5)", None),  # EWMIX.CHECK(;0.5) checks the fractions alone
    ("=EWMIX.MEANMOLARMASS()", "x(ethanol): missing"),
    ("=EWMIX.VISCOSITY({300;310};{0.1;0.2;0.3})",  # ";" stacks an inline array's rows
     "ranges of 3x1 and 2x1 cells do not fit together: each must have as many rows and "
     "columns as the largest, or one"),
]
FUNCTIONS = ["EWMIX.MOLARMASSES", "EWMIX.MEANMOLARMASS", "EWMIX.DENSITY", "EWMIX.ENTHALPY",
             "EWMIX.VISCOSITY", "EWMIX.CHECK"]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def same(a, b):
    return (math.isnan(a) and math.isnan(b)) or bits(a) == bits(b)


def props(args, executable):
    """ewmix-props' JSON lines and warnings for these arguments."""
    done = subprocess.run([executable] + args + ["--json"], capture_output=True, text=True,
                          check=True)
    warnings = [line[len("ewmix-props: warning: "):] for line in done.stderr.splitlines()]
    return [json.loads(line) for line in done.stdout.splitlines()], warnings


def number(value):
    return float(value) if isinstance(value, str) else value


def expected_for(case, executable):
    t, x1, x2, unit, basis = case
    args = ["--T", repr(number(t)) if not isinstance(t, str) else t,
            "--properties", "mean-molar-mass,density,enthalpy,viscosity"]
    x1_text = x1 if isinstance(x1, str) else repr(x1)
    args += ["--x", "%s,%s" % (x1_text, repr(x2))] if x2 is not None else ["--x1", x1_text]
    if unit:
        args += ["--T-unit", unit]
    if basis:
        args += ["--basis", basis]
    rows, warnings = props(args, executable)
    return {key: float(value) for key, value in rows[0].items()}, "; ".join(warnings)


def install(oxt, work):
    """The profile, with the extension added by unopkg. unopkg will not add
    to a user's profile as root: there it runs as nobody, on a profile in a
    folder of its own under /tmp that nobody may write."""
    if os.geteuid() == 0:
        home = tempfile.mkdtemp(prefix="ewmix-calc-", dir="/tmp")
        os.chown(home, NOBODY, NOBODY)
        shutil.copy(oxt, os.path.join(home, "ewmix.oxt"))
        os.chmod(os.path.join(home, "ewmix.oxt"), 0o644)
        oxt = os.path.join(home, "ewmix.oxt")
        command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups",
                   "env", "HOME=" + home]
    else:
        home = os.path.join(work, "home")
        os.makedirs(home)
        command = ["env", "HOME=" + home]
    profile = uno.systemPathToFileUrl(os.path.join(home, "profile"))
    subprocess.run(command + [os.path.join(OFFICE, "unopkg"), "add", "--suppress-license",
                              "-env:UserInstallation=" + profile, oxt],
                   check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    return home, profile


def connect(profile, work, pipe=None):
    pipe = pipe or "ewmix-calc-test-%d" % os.getpid()
    office = subprocess.Popen(
        [os.path.join(OFFICE, "soffice"), "--headless", "--invisible", "--nologo", "--norestore",
         "--nodefault", "--nolockcheck", "-env:UserInstallation=" + profile,
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=dict(os.environ, HOME=os.path.join(work)), start_new_session=True)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.time() + 60
    while True:
        try:
            return office, resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:  # NoConnectException until the office listens
            if time.time() > deadline or office.poll() is not None:
                end(office)
                raise
            time.sleep(0.1)


def end(office):
    """Ends the office and what it started: soffice runs soffice.bin as a
    child, in the session of its own it was started in."""
    try:
        os.killpg(office.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    office.wait()


def properties(**values):
    return tuple(PropertyValue(name, 0, value, 0) for name, value in values.items())


def build_sheet(sheet, props_path):
    """Writes the table and returns what each cell must hold,
    {(column, row): ("value", float) | ("error", code) | ("text", str)},
    and the array formulas to check against their single-cell twins."""
    expected = {}
    twins = []
    header = ["T", "x1", "x2", "unit", "basis"] + [p[0] for p in PROPERTIES] + ["EWMIX.CHECK"]
    for column, text in enumerate(header):
        sheet.getCellByPosition(column, 0).setString(text)
    for i, case in enumerate(CASES):
        row = i + 1
        for column, value in enumerate(case):
            cell = sheet.getCellByPosition(column, row)
            if isinstance(value, str):
                cell.setString(value)
            elif value is not None:
                cell.setValue(value)
        t, x1, x2, unit, basis = ("%s%d" % (c, row + 1) if v is not None else ""
                                  for c, v in zip("ABCDE", case))
        values, warnings = expected_for(case, props_path)
        for k, (name, key, takes_t) in enumerate(PROPERTIES):
            arguments = [t, x1, x2, unit, basis] if takes_t else [x1, x2, basis]
            while arguments and not arguments[-1]:
                arguments.pop()
            sheet.getCellByPosition(5 + k, row).FormulaLocal = "=%s(%s)" % (name, ";".join(arguments))
            value = values[key]
            expected[(5 + k, row)] = ("value", value) if math.isfinite(value) else \
                ("error", NO_NUMBER)
        sheet.getCellByPosition(9, row).FormulaLocal = "=EWMIX.CHECK(%s)" % ";".join(
            [t, x1, x2, unit, basis])
        expected[(9, row)] = ("text", warnings)

    # Bad arguments: an error value, and EWMIX.CHECK's reason beside it.
    first = len(CASES) + 2
    for i, (formula, reason) in enumerate(BAD):
        row = first + i
        sheet.getCellByPosition(0, row).FormulaLocal = formula
        expected[(0, row)] = ("error", ILLEGAL_ARGUMENT)
        if reason is None:
            continue
        check = re.sub(r"^=EWMIX\.[A-Z]+\(", "=EWMIX.CHECK(", formula)
        if formula.startswith("=EWMIX.MEANMOLARMASS"):
            check = "=EWMIX.CHECK(;" + check[len("=EWMIX.CHECK("):]
        sheet.getCellByPosition(1, row).FormulaLocal = check
        expected[(1, row)] = ("text", reason)

    # Array formulas: T down a column against x1 along a row gives a table,
    # as ewmix-props' grid gives it; the molar masses are a row of two.
    row = first + len(BAD) + 1
    temperatures, fractions = [290.0, 300.0, 350.0], [0.0, 0.25, 0.5, 1.0]
    for i, t in enumerate(temperatures):
        sheet.getCellByPosition(0, row + i).setValue(t)
    for j, x in enumerate(fractions):
        sheet.getCellByPosition(1 + j, row - 1).setValue(x)
    t_range = "A%d:A%d" % (row + 1, row + len(temperatures))
    x_range = "B%d:E%d" % (row, row)
    rows, _ = props(["--T", ",".join(map(repr, temperatures)),
                     "--x1", ",".join(map(repr, fractions)), "--properties", "viscosity"],
                    props_path)
    table = sheet.getCellRangeByPosition(1, row, len(fractions), row + len(temperatures) - 1)
    table.setArrayFormula("=ORG.EWMIX.CALC.FUNCTIONS.VISCOSITY(%s;%s)" % (t_range, x_range))
    for n, point in enumerate(rows):
        i, j = divmod(n, len(fractions))
        expected[(1 + j, row + i)] = ("value", float(point["viscosity_Pa_s"]))
    same_cells(sheet, expected, twins, row + len(temperatures) + 2)
    masses = sheet.getCellRangeByPosition(6, row, 7, row)
    masses.setArrayFormula("=ORG.EWMIX.CALC.FUNCTIONS.MOLARMASSES()")
    (point,), _ = props(["--T", "300", "--x1", "0", "--properties", "molar-masses"], props_path)
    expected[(6, row)] = ("value", float(point["molar_mass_ethanol_kg_per_kmol"]))
    expected[(7, row)] = ("value", float(point["molar_mass_water_kg_per_kmol"]))
    return expected, twins


# Array formulas over a column of ARRAY_POINTS rows, one more than a block of
# the array code, of numbers and decimals in text cells, computed by the
# extension's array module: each cell against the same formula in a cell of
# its own, one point through the library's routine. (name, arguments after
# T and x1.)
ARRAY_POINTS = 257
ARRAY_FORMULAS = [("VISCOSITY", ""), ("ENTHALPY", ";;\"C\";\"mass\""), ("DENSITY", ";0.5"),
                  ("MEANMOLARMASS", None), ("CHECK", "")]


def same_cells(sheet, expected, twins, first):
    """Writes the inputs at row `first` on, each array formula beside its
    single-cell twins (adding (column, first row, last row) of each to
    `twins`), and an array formula over a range with an empty cell (an
    error in every cell: the functions take no empty cell in a range)."""
    inputs = []
    for i in range(ARRAY_POINTS):
        t = [298.15, 1.0, -5.0, 200.0, 300.0 + i / 7.0, 5e-324][i % 6]
        x1 = [0.5, 0.0, 1.0, 1.25, i / 300.0, 0.3][i % 5]
        inputs.append((repr(t) if i % 3 == 0 else t, repr(x1) if i % 4 == 1 else x1))
    last = first + ARRAY_POINTS - 1
    # A str is written as a text cell, a float as a number.
    sheet.getCellRangeByPosition(0, first, 1, last).setDataArray(tuple(inputs))
    for k, (name, rest) in enumerate(ARRAY_FORMULAS):
        column = 2 + 2 * k

        def call(t, x1):
            if rest is None:  # the mean molar mass takes no T
                return "=ORG.EWMIX.CALC.FUNCTIONS.%s(%s)" % (name, x1)
            return "=ORG.EWMIX.CALC.FUNCTIONS.%s(%s;%s%s)" % (name, t, x1, rest)
        sheet.getCellRangeByPosition(column, first, column, last).setArrayFormula(
            call("A%d:A%d" % (first + 1, last + 1), "B%d:B%d" % (first + 1, last + 1)))
        sheet.getCellRangeByPosition(column + 1, first, column + 1, last).setFormulaArray(
            tuple((call("A%d" % (r + 1), "B%d" % (r + 1)),) for r in range(first, last + 1)))
        twins.append((column, first, last))
    # The first x1 of a copy of the column left empty: Err:502 in every cell,
    # and CHECK says which cell (Calc hands an empty cell of a range over as
    # an empty text).
    gap = last + 2
    sheet.getCellRangeByPosition(0, gap, 1, gap + ARRAY_POINTS - 1).setDataArray(
        tuple((300.0, 0.5) for _ in range(ARRAY_POINTS)))
    sheet.getCellRangeByPosition(1, gap, 1, gap).clearContents(VALUE)
    ranges = "A%d:A%d;B%d:B%d" % (gap + 1, gap + ARRAY_POINTS, gap + 1, gap + ARRAY_POINTS)
    sheet.getCellRangeByPosition(2, gap, 2, gap + ARRAY_POINTS - 1).setArrayFormula(
        "=ORG.EWMIX.CALC.FUNCTIONS.VISCOSITY(%s)" % ranges)
    for i in range(ARRAY_POINTS):
        expected[(2, gap + i)] = ("error", ILLEGAL_ARGUMENT)
    sheet.getCellByPosition(3, gap).Formula = "=ORG.EWMIX.CALC.FUNCTIONS.CHECK(%s)" % ranges
    expected[(3, gap)] = ("text", "x(ethanol) (row 1, column 1 of the range): '' is not a number")


def error_rows(cells, first):
    """{row: Calc's error code} of the cells of a one-column range whose
    formula gives an error."""
    found = {}
    for block in cells.queryFormulaCells(FormulaResult.ERROR).getRangeAddresses():
        for row in range(block.StartRow, block.EndRow + 1):
            found[row] = cells.getCellByPosition(0, row - first).getError()
    return found


def check_twins(sheet, twins, where):
    """Each array formula's cells against its single-cell twins, one column
    to the right: the same bits, text or error code (read a column at a
    time, as cell by cell through UNO takes seconds)."""
    for column, first, last in twins:
        mine = sheet.getCellRangeByPosition(column, first, column, last)
        alone = sheet.getCellRangeByPosition(column + 1, first, column + 1, last)
        errors, alone_errors = error_rows(mine, first), error_rows(alone, first)
        if errors != alone_errors:
            fail("%s: column %d's errors %s, the cells alone %s" % (where, column + 1, errors,
                                                                  alone_errors))
        for i, ((a,), (b,)) in enumerate(zip(mine.getDataArray(), alone.getDataArray())):
            if first + i in errors:
                continue
            if type(a) is not type(b) or (a != b if isinstance(a, str) else not same(a, b)):
                fail("%s: row %d column %d: %r, the cell alone %r" % (where, first + i + 1,
                                                                      column + 1, a, b))


def check_cells(sheet, expected, where):
    for (column, row), (kind, want) in sorted(expected.items()):
        cell = sheet.getCellByPosition(column, row)
        name = "%s: %s (%s)" % (where, cell.AbsoluteName, cell.getFormula())
        error = cell.getError()
        if kind == "error":
            if error != want:
                fail("%s: error %d, not %d" % (name, error, want))
        elif error:
            fail("%s: error %d" % (name, error))
        elif kind == "value" and not same(cell.getValue(), want):
            fail("%s: %r, not %r" % (name, cell.getValue(), want))
        elif kind == "text" and cell.getString() != want:
            fail("%s: %r, not %r" % (name, cell.getString(), want))


def check_wizard(context):
    """Every function is listed with its help and its arguments' help."""
    descriptions = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sheet.FunctionDescriptions", context)
    listed = {}
    for i in range(descriptions.getCount()):
        entry = {p.Name: p.Value for p in descriptions.getByIndex(i)}
        listed[entry["Name"]] = entry
    for name in FUNCTIONS:
        entry = listed.get(name)
        if entry is None:
            fail("the Function Wizard lists no " + name)
            continue
        if not entry["Description"]:
            fail(name + " has no description")
        for argument in entry["Arguments"] or ():
            if not argument.Name or not argument.Description:
                fail("%s: an argument without a name or a description" % name)
    arguments = [a.Name for a in listed.get("EWMIX.VISCOSITY", {}).get("Arguments", ())]
    if arguments != ["T", "x1", "x2", "unit", "basis"]:
        fail("EWMIX.VISCOSITY's arguments are %s" % arguments)


def kept(text, want):
    """Whether `text` is `want` to the 15 significant digits LibreOffice
    7.4 writes into every file format (.ods, .xlsx, .csv): within one unit
    of the 15th digit, since it rounds its own 17-digit form of the value
    (0.00082303724536024850 becomes 0.000823037245360249, where the value
    itself, 0.000823037245360248499..., rounds to ...248)."""
    try:
        value = float(text)
    except (TypeError, ValueError):
        return False
    if want == 0.0:
        return value == 0.0
    return abs(value - want) <= 10.0 ** (math.floor(math.log10(abs(want))) - 14)


def check_ods_file(path, expected):
    """The results the .ods file itself holds beside each formula."""
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read("content.xml"))
    table = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
    office = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
    for row, element in enumerate(root.iter(table + "table-row")):
        column = 0
        for cell in element:
            repeat = int(cell.get(table + "number-columns-repeated", "1"))
            kind, want = expected.get((column, row), (None, None))
            if kind == "value" and not kept(cell.get(office + "value"), want):
                fail("ods file row %d column %d: %r, not %r" % (row + 1, column + 1,
                                                                 cell.get(office + "value"), want))
            column += repeat


def check_xlsx(path, expected):
    """The cached results of the formula cells, every text as it is."""
    with zipfile.ZipFile(path) as archive:
        root = ElementTree.fromstring(archive.read("xl/worksheets/sheet1.xml"))
    ns = {"s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    cells = {c.get("r"): c for c in root.iterfind(".//s:c", ns)}
    for (column, row), (kind, want) in expected.items():
        reference = "%s%d" % (chr(ord("A") + column), row + 1)
        cell = cells.get(reference)
        shown = cell.find("s:v", ns) if cell is not None else None
        text = shown.text if shown is not None else None
        if kind == "value" and not kept(text, want):
            fail("xlsx %s: %r, not %r" % (reference, text, want))
        elif kind == "text" and (text or "") != want:
            fail("xlsx %s: %r, not %r" % (reference, text, want))
        elif kind == "error" and (cell is None or cell.get("t") != "e"):
            fail("xlsx %s: no error value" % reference)


def check_csv(path, expected):
    """A CSV written with the cells' values, not as shown; every text as it
    is."""
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    for (column, row), (kind, want) in expected.items():
        text = rows[row][column] if row < len(rows) and column < len(rows[row]) else None
        if kind == "value" and not kept(text, want):
            fail("csv row %d column %d: %r, not %r" % (row + 1, column + 1, text, want))
        elif kind == "text" and text != want:
            fail("csv row %d column %d: %r, not %r" % (row + 1, column + 1, text, want))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--oxt", required=True)
    parser.add_argument("--props", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--planted", action="store_true",
                        help="the .oxt's array module has a planted fault, which the array "
                             "formulas' check against the cells alone must find")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    start = time.time()
    home, profile = install(args.oxt, args.work)
    print("unopkg add: %.1f s" % (time.time() - start))
    office, context = connect(profile, args.work)
    try:
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                                   context)
        version = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.configuration.ConfigurationProvider", context).createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationAccess",
            properties(nodepath="/org.openoffice.Setup/Product")).getByName("ooSetupVersionAboutBox")
        print("LibreOffice %s, started in %.1f s" % (version, time.time() - start))
        check_wizard(context)

        document = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                properties(Hidden=True))
        expected, twins = build_sheet(document.Sheets.getByIndex(0), args.props)
        ods = uno.systemPathToFileUrl(os.path.join(args.work, "table.ods"))
        document.storeToURL(ods, properties(FilterName="calc8"))
        document.close(True)
        check_ods_file(os.path.join(args.work, "table.ods"), expected)

        # Opened again and recalculated, every result is the library's own.
        document = desktop.loadComponentFromURL(ods, "_blank", 0, properties(Hidden=True))
        document.calculateAll()
        check_cells(document.Sheets.getByIndex(0), expected, "table.ods")
        before_twins = len(failures)
        check_twins(document.Sheets.getByIndex(0), twins, "table.ods")
        caught = len(failures) > before_twins
        print("%d array formulas of %d cells checked against the cells alone"
              % (len(twins), ARRAY_POINTS))
        xlsx = os.path.join(args.work, "table.xlsx")
        document.storeToURL(uno.systemPathToFileUrl(xlsx),
                            properties(FilterName="Calc MS Excel 2007 XML"))
        csv_path = os.path.join(args.work, "table.csv")
        # Comma, double quotes, UTF-8, from line 1; the cells' values, not
        # their shown text (the ninth option).
        document.storeToURL(uno.systemPathToFileUrl(csv_path), properties(
            FilterName="Text - txt - csv (StarCalc)",
            FilterOptions="44,34,76,1,,0,false,true,false,false,false"))
        document.close(True)
        check_xlsx(xlsx, expected)
        check_csv(csv_path, expected)
        print("%d cells checked in .ods, .xlsx and .csv" % len(expected))
    finally:
        try:
            desktop.terminate()
        except Exception:  # the bridge closes as the office ends
            pass
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        end(office)
        if home.startswith("/tmp/"):
            shutil.rmtree(home, ignore_errors=True)
    print("LibreOffice test: %.1f s" % (time.time() - start))
    if args.planted:
        print("the planted fault was %s" % ("caught" if caught else "NOT caught"))
        return 0 if caught else 1
    if failures:
        print("%d failures" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
