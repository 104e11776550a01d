"""The Calc extension's array formulas, one extension against another, in
LibreOffice side by side: each .oxt added to a profile of its own, both
offices started at once, and in each of the rounds (their order alternating)
every office recalculates its document, one array formula over N cells: a
column of T beside a column of x1 (numbers, or every tenth cell a decimal
in a text cell), or a column of 100 T against a row of N / 100 x1. Prints each
extension's min/median/max milliseconds per recalculation and the after/before
ratio of each round; the two documents' cells must agree bit for bit.
With --without-office, the extensions' Python packages alone instead, both
loaded into this process and called with the rows as Calc hands them over
(tuples of one-value tuples): what of the time is the extension's own.

    taskset -c 13,14 /usr/bin/python3 bench/calc_array_formulas.py \\
        --before before.oxt --after build/default/ewmix.oxt [--cells 10000,100000] [--rounds 5] \\
        [--without-office]
"""

import argparse
import importlib
import importlib.util
import os
import shutil
import statistics
import struct
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hosts",
                                "libreoffice", "tests"))
import calc_test  # noqa: E402  (its profile, office and UNO helpers)


# The inputs: a column of T beside a column of x1, every cell a number or
# every tenth a decimal in a text cell; or a table, a column of TABLE_ROWS
# temperatures against a row of x1, the formula's cells rows x columns.
LAYOUTS = ("numbers", "texts", "table")
TABLE_ROWS = 100


def inputs(rows, texts):
    cells = []
    for i in range(rows):
        t = 280.0 + (i % 800) / 10.0
        x1 = (i % 1000) / 999.0
        cells.append((repr(t) if texts and i % 10 == 0 else t, x1))
    return tuple(cells)


def arguments(cells, layout):
    """T and x1 as Calc hands them to the functions."""
    cells_in = inputs(cells if layout != "table" else max(TABLE_ROWS, cells // TABLE_ROWS),
                      layout == "texts")
    if layout == "table":
        return (tuple((c[0],) for c in cells_in[:TABLE_ROWS]),
                (tuple(c[1] for c in cells_in[:cells // TABLE_ROWS]),))
    return tuple((c[0],) for c in cells_in), tuple((c[1],) for c in cells_in)


def column_name(column):
    name = ""
    column += 1
    while column:
        column, digit = divmod(column - 1, 26)
        name = chr(ord("A") + digit) + name
    return name


def document_for(context, cells, formula, layout):
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                               context)
    document = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                            calc_test.properties(Hidden=True))
    sheet = document.Sheets.getByIndex(0)
    t, x1 = arguments(cells, layout)
    if layout == "table":
        # T down column A from row 2, x1 along row 1 from column B.
        columns = len(x1[0])
        sheet.getCellRangeByPosition(0, 1, 0, len(t)).setDataArray(t)
        sheet.getCellRangeByPosition(1, 0, columns, 0).setDataArray(x1)
        out = sheet.getCellRangeByPosition(1, 1, columns, len(t))
        out.setArrayFormula("=ORG.EWMIX.CALC.FUNCTIONS.%s(A2:A%d;B1:%s1)"
                            % (formula, len(t) + 1, column_name(columns)))
    else:
        sheet.getCellRangeByPosition(0, 0, 1, cells - 1).setDataArray(
            tuple((a[0], b[0]) for a, b in zip(t, x1)))
        out = sheet.getCellRangeByPosition(2, 0, 2, cells - 1)
        out.setArrayFormula("=ORG.EWMIX.CALC.FUNCTIONS.%s(A1:A%d;B1:B%d)"
                            % (formula, cells, cells))
    return document, out


def summary(times):
    """min/median/max in milliseconds."""
    return "/".join("%.2f" % (1e3 * f) for f in (min(times), statistics.median(times),
                                                 max(times)))


def report(formula, cells, layout, times, same):
    ratios = [a / b for a, b in zip(times["after"], times["before"])]
    shown = {"numbers": "", "texts": " (every 10th a text)",
             "table": " (%d T x %d x1)" % (TABLE_ROWS, cells // TABLE_ROWS)}[layout]
    print("%-9s %7d cells%s: before %s ms, after %s ms; after/before per round "
          "min/median/max %.3f/%.3f/%.3f; cells %s" % (
              formula, cells, shown, summary(times["before"]),
              summary(times["after"]), min(ratios), statistics.median(ratios), max(ratios),
              "the same" if same else "DIFFER"))


def same_bits(a, b):
    return all(struct.pack("<d", u) == struct.pack("<d", v) or u != u and v != v
               for row_a, row_b in zip(a, b) for u, v in zip(row_a, row_b))


def without_office(args):
    """Each extension's functions module, from its .oxt unpacked into the
    work folder, under a name of its own."""
    functions = {}
    for name in ("before", "after"):
        folder = os.path.join(args.work, name)
        with zipfile.ZipFile(getattr(args, name)) as archive:
            archive.extractall(folder)
        package = os.path.join(folder, "pythonpath", "ewmix_sheet")
        spec = importlib.util.spec_from_file_location(
            "sheet_" + name, os.path.join(package, "__init__.py"),
            submodule_search_locations=[package])
        module = importlib.util.module_from_spec(spec)
        sys.modules[spec.name] = module
        spec.loader.exec_module(module)
        functions[name] = importlib.import_module(spec.name + ".functions")
    for formula in ("VISCOSITY", "DENSITY"):
        for layout in LAYOUTS:
            for cells in map(int, args.cells.split(",")):
                t, x1 = arguments(cells, layout)
                times, results = {"before": [], "after": []}, {}
                for r in range(args.rounds):
                    for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
                        call = getattr(functions[name], formula.lower())
                        start = time.perf_counter()
                        results[name] = call(t, x1, None, None, None)
                        times[name].append(time.perf_counter() - start)
                report(formula, cells, layout, times,
                       same_bits(results["before"], results["after"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--cells", default="10000,100000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--work", default="/tmp/ewmix-calc-bench-%d" % os.getpid())
    parser.add_argument("--without-office", action="store_true")
    args = parser.parse_args()
    if args.without_office:
        try:
            without_office(args)
        finally:
            shutil.rmtree(args.work, ignore_errors=True)
        return
    offices, contexts, homes = [], {}, []
    try:
        for name in ("before", "after"):
            work = os.path.join(args.work, name)
            shutil.rmtree(work, ignore_errors=True)
            os.makedirs(work)
            home, profile = calc_test.install(getattr(args, name), work)
            homes.append(home)
            office, context = calc_test.connect(profile, work,
                                                "ewmix-calc-bench-%s-%d" % (name, os.getpid()))
            offices.append(office)
            contexts[name] = context
        for formula in ("VISCOSITY", "DENSITY"):
            for layout in LAYOUTS:
                for cells in map(int, args.cells.split(",")):
                    documents = {name: document_for(contexts[name], cells, formula, layout)
                                 for name in contexts}
                    times = {name: [] for name in contexts}
                    for r in range(args.rounds):
                        for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
                            start = time.perf_counter()
                            documents[name][0].calculateAll()
                            times[name].append(time.perf_counter() - start)
                    results = {name: documents[name][1].getDataArray() for name in contexts}
                    report(formula, cells, layout, times,
                           same_bits(results["before"], results["after"]))
                    for document, _ in documents.values():
                        document.close(True)
    finally:
        for office in offices:
            calc_test.end(office)
        for home in homes:
            if home.startswith("/tmp/"):
                shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
