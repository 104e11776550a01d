"""The Calc extension's array formulas, one extension against another, in
LibreOffice side by side: each .oxt added to a profile of its own, both
offices started at once, and in each of the rounds (their order alternating)
every office recalculates its document, one array formula over N rows of T
and x1 (numbers, or every tenth cell a decimal in a text cell). Prints each
extension's min/median/max seconds per recalculation and the after/before
ratio of each round; the two documents' cells must agree bit for bit.

    taskset -c 13,14 /usr/bin/python3 bench/calc_array_formulas.py \\
        --before before.oxt --after build/default/ewmix.oxt [--rows 10000,100000] [--rounds 5]
"""

import argparse
import os
import shutil
import statistics
import struct
import sys
import time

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--before", required=True)
    parser.add_argument("--after", required=True)
    parser.add_argument("--rows", default="10000,100000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--work", default="/tmp/ewmix-calc-bench-%d" % os.getpid())
    args = parser.parse_args()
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
                    same = all(struct.pack("<d", a) == struct.pack("<d", b) or a != a and b != b
                               for (a,), (b,) in zip(cells["before"], cells["after"]))
                    ratios = [a / b for a, b in zip(times["after"], times["before"])]
                    print("%-9s %7d rows%s: before %s s, after %s s; after/before per round "
                          "min/median/max %.3f/%.3f/%.3f; cells %s" % (
                              formula, rows, " (every 10th a text)" if texts else "",
                              "/".join("%.4f" % f for f in (min(times["before"]),
                                                            statistics.median(times["before"]),
                                                            max(times["before"]))),
                              "/".join("%.4f" % f for f in (min(times["after"]),
                                                            statistics.median(times["after"]),
                                                            max(times["after"]))),
                              min(ratios), statistics.median(ratios), max(ratios),
                              "the same" if same else "DIFFER"))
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
