#!/usr/bin/env python3
"""Independent model of the five properties, used to derive the golden table.

Python floats are binary64 and every operation below rounds on its own, in
the grouping the library uses; 10^e is evaluated correctly rounded with
mpmath, so the viscosity values do not depend on a platform's pow. Every
binary64 input is accepted: NaNs, infinities, signed zeros and subnormals run
through the arithmetic as IEEE-754 prescribes (Python's own division raises on
a zero divisor, so divisions go through ieee_div). Prints the rows of
tests/support/golden_cases.inc, or with --molar-masses the vector of
tests/support/golden_molar_masses.inc (--check FILE: compares them with FILE).
"""
import math
import struct
import sys

import mpmath

mpmath.mp.prec = 300


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


MW = (single(46.069), single(18.015))
RHOL = (789.0, 998.0)
CP = ((9.014, 0.214, -8.39e-05, 1.373e-09), (32.243, 0.001923, 1.055e-05, -3.596e-09))
TREF = single(273.15)
TREF2 = TREF * TREF
TREF3 = TREF * TREF2
TREF4 = TREF2 * TREF2
VISB = (single(686.64), 658.25)
INV_T0 = (1.0 / single(300.88), 1.0 / single(283.16))


def ieee_div(a, b):
    """a / b with IEEE-754 results for a zero divisor: +-inf, or NaN for 0/0."""
    if b != 0.0:  # NaN included
        return a / b
    if a == 0.0 or math.isnan(a):
        return math.nan
    negative = (math.copysign(1.0, a) < 0) != (math.copysign(1.0, b) < 0)
    return -math.inf if negative else math.inf


def round_to_binary64(v):
    """The positive mpf v rounded to nearest binary64 (ties to even), subnormals
    included, by integer arithmetic on its significand; +inf past the largest
    finite value."""
    _, man, exp, bc = v._mpf_
    top = exp + bc - 1                  # 2^top <= v < 2^(top+1)
    quantum = max(top - 52, -1074)      # weight of the last bit kept
    shift = quantum - exp
    if shift <= 0:
        n = man << -shift
    else:
        n, rest = man >> shift, man & ((1 << shift) - 1)
        half = 1 << (shift - 1)
        if rest > half or (rest == half and n & 1):
            n += 1
    if n == 0:
        return 0.0
    if n.bit_length() + quantum > 1024:
        return math.inf
    return math.ldexp(n, quantum)


def pow10_with_range_error(e):
    """10^e correctly rounded, and whether the result left the binary64 range
    (a finite e whose power overflows or rounds to zero sets ERANGE)."""
    if math.isnan(e):
        return math.nan, False
    if math.isinf(e):
        return (math.inf if e > 0 else 0.0), False
    # Beyond these 10^e is certainly infinite or certainly rounds to zero
    # (the limits are near 308.25 and -323.31); mpmath need not be asked.
    if e > 310.0:
        return math.inf, True
    if e < -325.0:
        return 0.0, True
    v = round_to_binary64(mpmath.power(10, mpmath.mpf(e)))
    return v, v == 0.0 or math.isinf(v)


def pow10(e):
    return pow10_with_range_error(e)[0]


def avmolw(x, n):
    s = 0.0
    if n >= 1:
        s = s + x[0] * MW[0]
    if n >= 2:
        s = s + x[1] * MW[1]
    return s


def dmass(x, n):
    if n <= 0:
        return 0.0
    if n == 1:
        p1 = x[0] * MW[0]
        return ieee_div(p1, p1) * RHOL[0]
    p1, p2 = x[0] * MW[0], x[1] * MW[1]
    s = p1 + p2
    w1, w2 = ieee_div(p1, s), ieee_div(p2, s)
    return w1 * RHOL[0] + w2 * RHOL[1]


def enth(t, x, n):
    if n <= 0:
        return 0.0
    t2 = t * t
    t3 = t * t2
    t4 = t2 * t2
    f1 = t - TREF
    f2 = (t2 - TREF2) * 0.5
    f3 = t3 - TREF3
    f4 = (t4 - TREF4) * 0.25
    total = 0.0
    for i in range(min(n, 2)):
        a, b, c, d = CP[i]
        change = ((a * f1 + b * f2) + (c * f3) / 3.0) + d * f4
        total = total + (x[i] * 0.001) * change
    return total


def visc_with_range_error(t, x):
    """The viscosity, and whether the call leaves ERANGE in errno (either pure
    viscosity overflowed or rounded to zero)."""
    r = ieee_div(1.0, t)
    mu1, range1 = pow10_with_range_error((r - INV_T0[0]) * VISB[0])
    mu2, range2 = pow10_with_range_error((r - INV_T0[1]) * VISB[1])
    return (mu1 * x[0] + mu2 * x[1]) * 0.001, range1 or range2


def visc(t, x):
    return visc_with_range_error(t, x)[0]


def golden_table():
    rows = []
    for x in [(0.5, 0.5), (1.0, 0.0), (0.0, 1.0), (0.3, 0.7), (2.0, 0.0), (0.25, 0.75)]:
        rows.append(("avmolw", 0.0, x, 2, avmolw(x, 2)))
    for x in [(0.5, 0.5), (1.0, 0.0), (0.0, 1.0), (0.3, 0.7), (0.25, 0.75), (0.5, 1.5), (1.0, -1.0)]:
        rows.append(("dmass", 298.15, x, 2, dmass(x, 2)))
    for t, x in [(298.15, (0.5, 0.5)), (298.15, (1.0, 0.0)), (298.15, (0.0, 1.0)),
                 (298.15, (1.0, 1.0)), (273.15, (0.5, 0.5)), (250.0, (0.6, 0.4)),
                 (350.0, (0.3, 0.7)), (373.15, (0.1, 0.9))]:
        rows.append(("enth", t, x, 2, enth(t, x, 2)))
    for t, x in [(298.15, (0.5, 0.5)), (298.15, (1.0, 0.0)), (298.15, (0.0, 1.0)),
                 (298.15, (-0.5, 1.5)), (280.0, (0.3, 0.7)), (280.0, (0.8, 0.2)), (280.0, (1.0, 0.0)),
                 (310.0, (0.3, 0.7)), (310.0, (0.1, 0.9)), (330.0, (0.6, 0.4)),
                 (350.0, (0.8, 0.2)),
                 (single(300.88), (1.0, 0.0)), (single(283.16), (0.0, 1.0))]:
        rows.append(("visc", t, x, 2, visc(t, x)))
    for t, x in [(298.15, (0.5, 0.5)), (250.0, (0.6, 0.4))]:
        rows.append(("enth", t, x, 1, enth(t, x, 1)))
    routine = {"avmolw": "mean_molar_mass", "dmass": "mass_density",
               "enth": "molar_enthalpy", "visc": "viscosity"}
    lines = ["// Generated by tests/reference/reference_model.py; do not edit by hand.",
             "// routine, T, x(1), x(2), count, expected result (shortest decimal beside)"]
    for name, t, x, n, v in rows:
        lines.append(f"{{Routine::{routine[name]}, {t!r}, {x[0]!r}, {x[1]!r}, {n}, "
                     f"{v.hex()}}},  // {v!r}")
    return "\n".join(lines) + "\n"


def molar_masses_table():
    """The molar-mass vector as SU55IF_PULMOLWTS writes it, ethanol then water."""
    lines = ["// Generated by tests/reference/reference_model.py --molar-masses; do not edit by hand.",
             "// the component molar masses in kg/kmol, ethanol then water (shortest decimal beside)"]
    for v in MW:
        lines.append(f"{v.hex()},  // {v!r}")
    return "\n".join(lines) + "\n"


def main():
    """Prints the golden table (with --molar-masses, the molar-mass vector);
    with --check FILE, exits 1 unless FILE holds it."""
    args = sys.argv[1:]
    table, what = golden_table, "golden table"
    if args[:1] == ["--molar-masses"]:
        args = args[1:]
        table, what = molar_masses_table, "molar-mass vector"
    text = table()
    if len(args) == 2 and args[0] == "--check":
        with open(args[1], encoding="ascii") as f:
            if f.read() != text:
                sys.stdout.write("the model's " + what + " differs from " + args[1] + ":\n" + text)
                return 1
        print("the model reproduces " + args[1])
        return 0
    if args:
        sys.stderr.write("usage: reference_model.py [--molar-masses] [--check FILE]\n")
        return 2
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
