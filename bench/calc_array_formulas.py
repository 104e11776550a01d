"""The Calc extension's array formulas, one extension against another, in
LibreOffice side by side: each .oxt added to a profile of its own, both
offices started at once, and in each of the rounds (their order alternating)
every office recalculates its document, one array formula over N rows of T
and x1 (numbers, or every tenth cell a decimal in a text cell). Prints each
extension's min/median/max seconds per recalculation and the after/before
ratio of each round; the two documents' cells must agree bit for bit.
With --without-office, the extensions' Python packages alone instead, both
loaded into this process and called with the rows as Calc hands them over
(tuples of one-value tuples): what of the time is the extension's own.

    taskset -c 13,14 /usr/bin/python3 bench/calc_array_formulas.py \\
        --before before.oxt --after build/default/ewmix.oxt [--rows 10000,100000] [--rounds 5] \\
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


def inputs(rows, texts):
    cells = []
    for i in range(rows):
        t = 280.0 + (i % 800) / 10.0
        x1 = (i % 1000) / 999.0
        cells.append((repr(t) if texts and i % 10 == 0 else t, x1))
    return tuple(cells)


def document_for(context, rows, formula, texts):
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                               context)
    document = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                            calc_test.properties(Hidden=True))
    sheet = document.Sheets.getByIndex(0)
    sheet.getCellRangeByPosition(0, 0, 1, rows - 1).setDataArray(inputs(rows, texts))
    out = sheet.getCellRangeByPosition(2, 0, 2, rows - 1)
    out.setArrayFormula("=ORG.EWMIX.CALC.FUNCTIONS.%s(A1:A%d;B1:B%d)" % (formula, rows, rows))
    return document, out


def summary(times):
    return "/".join("%.4f" % f for f in (min(times), statistics.median(times), max(times)))


def report(formula, rows, texts, times, same):
    ratios = [a / b for a, b in zip(times["after"], times["before"])]
    print("%-9s %7d rows%s: before %s s, after %s s; after/before per round "
          "min/median/max %.3f/%.3f/%.3f; cells %s" % (
              formula, rows, " (every 10th a text)" if texts else "", summary(times["before"]),
              summary(times["after"]), min(ratios), statistics.median(ratios), max(ratios),
              "the same" if same else "DIFFER"))


def same_bits(a, b):
    return all(struct.pack("<d", u) == struct.pack("<d", v) or u != u and v != v
               for (u,), (v,) in zip(a, b))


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
        for texts in (False, True):
            for rows in map(int, args.rows.split(",")):
                cells = inputs(rows, texts)
                t, x1 = tuple((c[0],) for c in cells), tuple((c[1],) for c in cells)
                times, results = {"before": [], "after": []}, {}
                for r in range(args.rounds):
                    for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
                        call = getattr(functions[name], formula.lower())
                        start = time.perf_counter()
                        results[name] = call(t, x1, None, None, None)
                        times[name].append(time.perf_counter() - start)
                report(formula, rows, texts, times, same_bits(results["before"], results["after"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--rows", default="10000,100000")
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
            for texts in (False, True):
                for rows in map(int, args.rows.split(",")):
                    documents = {name: document_for(contexts[name], rows, formula, texts)
                                 for name in contexts}
                    times = {name: [] for name in contexts}
                    for r in range(args.rounds):
                        for name in (("before", "after") if r % 2 == 0 else ("after", "before")):
                            start = time.perf_counter()
                            documents[name][0].calculateAll()
                            times[name].append(time.perf_counter() - start)
                    cells = {name: documents[name][1].getDataArray() for name in contexts}
                    report(formula, rows, texts, times, same_bits(cells["before"], cells["after"]))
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
