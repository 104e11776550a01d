"""The extension's array formulas through its array module against the same
formulas one point at a time through the library's routines: every cell's
bits, or the same error text, for arguments as Calc passes a range (rows of
floats, texts and None for an empty cell), at the array code's block
boundaries (255, 256, 257, 512 and 513 cells, tables whose blocks end
mid-row), in both units and on both bases, with overflowing and NaN results.
Then each planted module (the module rebuilt from mutated source) must be
caught by the same comparison. Runs without LibreOffice, on the extension's
package and module as the build stages them:

    python3 array_formulas_test.py PYTHONPATH_DIR [FAULT=MODULE ...]
"""

import math
import random
import struct
import sys

sys.path.insert(0, sys.argv[1])
from ewmix_sheet import array_code, functions  # noqa: E402
from ewmix_sheet.arguments import ArgumentError  # noqa: E402

FUNCTIONS = [functions.mean_molar_mass, functions.density, functions.enthalpy,
             functions.viscosity]


def column(values):
    return tuple((v,) for v in values)


def row(values):
    return (tuple(values),)


def table(values, columns):
    return tuple(tuple(values[i:i + columns]) for i in range(0, len(values), columns))


def cases():
    """(name, T, x1, x2, unit, basis): the arguments of one formula."""
    draw = random.Random(32)

    def temperatures(n):
        # Mostly the liquid range, some far outside it: T <= 0, the
        # viscosity's overflow near 1 K, huge and subnormal values.
        odd = [1.0, 0.0, -0.0, -5.0, 5e-324, 1e300, 200.0, 1000.0]
        return [draw.choice(odd) if draw.random() < 0.1 else draw.uniform(273.0, 373.0)
                for _ in range(n)]

    def fractions(n):
        odd = [0.0, -0.0, 1.0, -0.5, 1.5, 1e-300, 0.5]
        return [draw.choice(odd) if draw.random() < 0.1 else draw.random() for _ in range(n)]

    def as_text(values, every=3):
        # Every third cell a text holding the decimal, as a column imported as
        # text gives it; some with surrounding blanks.
        return [" %r " % v if i % every == 0 else v for i, v in enumerate(values)]

    yield "one cell as a range", ((298.15,),), ((0.5,),), None, None, None
    for n in (2, 255, 256, 257, 512, 513):
        yield "a column of %d" % n, column(temperatures(n)), column(fractions(n)), None, None, None
    yield "257 texts and numbers", column(as_text(temperatures(257))), \
        column(as_text(fractions(257), 2)), None, None, None
    yield "a row of 300 against T", 310.0, row(fractions(300)), None, "K", None
    yield "a row of 257 x1 and x2, by mass", row(temperatures(257)), row(fractions(257)), \
        row(fractions(257)), None, "mass"
    yield "zero and cancelling masses", 300.0, row([0.0, 1.0, -1.0, 0.5, -0.0] * 60), \
        row([0.0, -1.0, 1.0, -0.5, 0.0] * 60), None, "mass"
    # A column of T against a row of x1: 17 x 16 = 272 cells, blocks ending
    # mid-row; in C and by mass; a 3-row x2 table against them all.
    t, x1 = column(temperatures(17)), row(fractions(16))
    yield "a 17 x 16 table", t, x1, None, None, None
    yield "a 17 x 16 table in C by mass", column([v - 273.15 for v in temperatures(17)]), x1, \
        None, "C", "mass"
    yield "three tables", table(temperatures(3 * 100), 100), row(fractions(100)), \
        column(fractions(3)), "C", None
    yield "ints and booleans", column([300, 310, True, 350] * 70), \
        column([0, 1, False, True] * 70), None, None, None
    # What a range refuses, the same whichever way its points are computed.
    mixed = as_text(fractions(400))
    mixed[300] = None
    yield "a missing value at 301", column(temperatures(400)), column(mixed), None, None, None
    mixed[300] = ""  # an empty cell, as Calc hands it over in a range
    yield "an empty cell at 301", column(temperatures(400)), column(mixed), None, None, None
    mixed[300] = "0.5 mol"
    yield "a word at 301", column(temperatures(400)), column(mixed), None, None, None
    mixed[300] = math.inf
    yield "an infinity at 301", column(temperatures(400)), column(mixed), None, None, None
    yield "ranges that do not fit", column(temperatures(257)), column(fractions(256)), None, \
        None, None
    yield "a bad unit", column(temperatures(257)), 0.5, None, "F", None


def bits(value):
    if math.isnan(value):
        return "nan"
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def outcome(function, arguments):
    """The formula's cells as bits, row by row, or its error's text."""
    t, x1, x2, unit, basis = arguments
    try:
        if function is functions.mean_molar_mass:
            result = function(x1, x2, basis)
        else:
            result = function(t, x1, x2, unit, basis)
    except ArgumentError as error:
        return "error: %s" % error
    if not isinstance(result, tuple):  # every argument a single value
        result = ((result,),)
    return tuple(tuple(bits(v) for v in r) for r in result)


def differences(module):
    """The formulas whose cells differ between `module` and the per-point
    path, as (formula, first differing cell) texts."""
    found = []
    for name, *arguments in cases():
        for function in FUNCTIONS:
            array_code._loaded[:] = [None]
            expected = outcome(function, arguments)
            array_code._loaded[:] = [module]
            got = outcome(function, arguments)
            if got == expected:
                continue
            if isinstance(got, tuple) and isinstance(expected, tuple):
                flat_got = [v for r in got for v in r] + [None]
                flat_expected = [v for r in expected for v in r] + [None]
                cell = next(i for i, (a, b) in enumerate(zip(flat_got, flat_expected)) if a != b)
                got, expected = "cell %d: %s" % (cell + 1, flat_got[cell]), flat_expected[cell]
            found.append("%s, %s: %s here, %s per point" % (function.__name__, name, got,
                                                           expected))
    return found


failures = 0
shipped = array_code.bundled()
if shipped is None:
    print("FAIL: the extension has no array module for this system at %s"
          % array_code.bundled_path())
    sys.exit(1)
found = differences(shipped)
for text in found:
    print("FAIL: " + text)
failures += len(found)
checked = sum(1 for _ in cases()) * len(FUNCTIONS)
print("%d formulas: the array module and the per-point path %s" % (
    checked, "agree" if not found else "differ in %d" % len(found)))

for planted in sys.argv[2:]:
    fault, path = planted.split("=", 1)
    found = differences(array_code.ArrayCode(path))
    if found:
        print("planted fault '%s' caught: %s" % (fault, found[0]))
    else:
        print("FAIL: planted fault '%s' not caught" % fault)
        failures += 1
sys.exit(1 if failures else 0)
