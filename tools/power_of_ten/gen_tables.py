#!/usr/bin/env python3
"""Generate src/math/power_of_ten_data.hpp: every constant of power_of_ten.

10^x is evaluated as 2^M * 2^(j/N) * exp(u), N = 2^8 table entries, with
    n = round(N * log2(10) * x),  M = floor(n / N),  j = n - N M,
    r = x - n * log10(2)/N,       u = ln(10) * r,     |u| <= ln(2)/(2N) (1 + 2^-30).
This script computes, with mpmath at 400 bits:
  * the reduction constants: N log2(10), log10(2)/N in four pieces (three of
    34 bits, so that their products with |n| < 2^19 are exact) and as a head
    plus one double, ln(10) as three doubles and rounded to 15 bits;
  * the table 2^(j/N) to about 159 bits as three binary64 values, and for the
    fast path head_ln10 = (hi rounded to 16 bits) * (ln(10) rounded to 15
    bits), a 31-bit multiple of 2^-28 whose product with a 14-bit multiple of
    2^-24 is exact, plus linear = RN(2^(j/N) ln(10) - head_ln10);
  * the fast polynomials (Taylor of degree 6 for the baseline, a degree-5
    minimax fit for the fused variant) with their sampled errors on the
    reduction interval, and the accurate path's Taylor coefficients;
  * the overflow and underflow thresholds on the binary64 exponent.
The facts the documentation quotes are printed to stderr.

Run, from the top of the tree:
    python3 tools/power_of_ten/gen_tables.py --clang-format clang-format \
        --output src/math/power_of_ten_data.hpp
or with --check src/math/power_of_ten_data.hpp to compare instead of write
(the test gen_tables_reproduce does that). The header is the output laid
out by clang-format with the tree's .clang-format.
"""
import argparse
import os
import struct
import subprocess
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 400
N = 8                      # table index bits
SIZE = 1 << N


def rnd(v, bits=53):
    """v rounded to nearest (ties to even) with `bits` significant bits."""
    with mp.workprec(bits):
        return +mpf(v)


def d(v):
    """Exact binary64 value of an mpf already representable in binary64."""
    f = float(v)
    assert mpf(f) == v, v
    return f


def hexs(f):
    return float.hex(f)


def log2_abs(v):
    v = abs(mpf(v))
    return float(mpmath.log(v, 2)) if v != 0 else float("-inf")


def next_up(f):
    b = struct.unpack("<q", struct.pack("<d", f))[0]
    b = b + 1 if f >= 0 else b - 1
    return struct.unpack("<d", struct.pack("<q", b))[0]


def next_down(f):
    b = struct.unpack("<q", struct.pack("<d", f))[0]
    b = b - 1 if f > 0 else b + 1
    return struct.unpack("<d", struct.pack("<q", b))[0]


def q_error(coefficients, samples, R, LN10):
    """Largest |exp(ln10 r) - 1 - ln10 r - r^2 p(r)| over 2 samples + 1
    evenly spaced r in [-R, R], p with the given coefficients (from r^0)."""
    worst = mpf(0)
    for i in range(-samples, samples + 1):
        r = R * i / samples
        acc = mpf(0)
        for c in reversed(coefficients):
            acc = acc * r + c
        worst = max(worst, abs(mpmath.expm1(LN10 * r) - LN10 * r - r * r * acc))
    return worst


def triple(v):
    a = rnd(v)
    b = rnd(v - a)
    c = rnd(v - a - b)
    return a, b, c


def render(note):
    """The header's text, unformatted; appends the documented facts to note."""
    out = []
    emit = out.append

    LOG10_2 = mpmath.log10(2)
    LN10 = mpmath.log(10)
    LN2 = mpmath.log(2)
    C = LOG10_2 / SIZE

    # --- reduction constants -------------------------------------------------
    K = rnd(SIZE * mpmath.log(10, 2))               # only picks n: error harmless
    C1 = rnd(C, 34)                                 # |n| < 2^19: n*C1 exact
    C2 = rnd(C - C1, 34)
    C3 = rnd(C - C1 - C2, 34)
    C4 = rnd(C - C1 - C2 - C3)
    C2F = rnd(C - C1)                               # fast path: one double
    note.append("C - C1 - C2F = 2^%.2f" % log2_abs(C - C1 - C2F))
    note.append("C - C1 - C2 - C3 - C4 = 2^%.2f" % log2_abs(C - C1 - C2 - C3 - C4))

    L1 = rnd(LN10, 15)                              # 15 bits: a multiple of 2^-13
    L = rnd(LN10)
    note.append("ln10 - L = 2^%.2f" % log2_abs(LN10 - L))
    LA0 = rnd(LN10)
    LA1 = rnd(LN10 - LA0)
    LA2 = rnd(LN10 - LA0 - LA1)
    note.append("ln10 - LA0 - LA1 - LA2 = 2^%.2f" % log2_abs(LN10 - LA0 - LA1 - LA2))

    # Bound on |u|: |x*K - n| <= 1/2 + |x*K - round(x*K)|, |x| <= 324.
    U = LN2 / (2 * SIZE) * (1 + mpf(2) ** -30)
    note.append("|u| <= U = 2^%.4f" % log2_abs(U))

    # --- fast polynomial, in r rather than u = ln(10) r ------------------------
    # T exp(u) - T - T u = T q(r) with q(r) = r^2 (d2 + d3 r + ... + d6 r^4),
    # d_i = ln(10)^i / i! (Taylor: the truncation is far below the rounding).
    FAST_DEG = 6
    R = U / LN10
    fast_c = [rnd(LN10 ** i / mpmath.factorial(i)) for i in range(2, FAST_DEG + 1)]


    worst = q_error(fast_c, 2000, R, LN10)
    note.append("fast polynomial degree %d on |r| <= 2^%.4f: max |exp(ln10 r)-1-ln10 r-q(r)| = 2^%.2f"
                % (FAST_DEG, log2_abs(R), log2_abs(worst)))

    # --- fused fast polynomial: degree 5, minimax ------------------------------
    # The variant with a hardware fused multiply-add evaluates one degree less:
    # q(r) ~ r^2 (e2 + e3 r + e4 r^2 + e5 r^3), the e_i chosen to minimise the
    # largest absolute error on |r| <= R (Lawson's iteration on 300 Chebyshev
    # points, which converges to the discrete minimax fit), then rounded to
    # double. The error of the rounded polynomial is sampled at 40001 points; its
    # slope is below 2^-50, so between samples it moves by less than 2^-73.
    FUSED_DEG = 5
    NODES = 300
    nodes = [R * mpmath.cos(mpmath.pi * (i + mpf(1) / 2) / NODES) for i in range(NODES)]
    target = [mpmath.expm1(LN10 * r) - LN10 * r for r in nodes]
    basis = [[r ** (k + 2) for k in range(FUSED_DEG - 1)] for r in nodes]
    weights = [mpf(1) / NODES] * NODES
    with mp.workprec(160):
        for _ in range(60):
            A = mpmath.matrix(FUSED_DEG - 1, FUSED_DEG - 1)
            b = mpmath.matrix(FUSED_DEG - 1, 1)
            for w, row, f in zip(weights, basis, target):
                for i in range(FUSED_DEG - 1):
                    b[i] += w * row[i] * f
                    for k in range(FUSED_DEG - 1):
                        A[i, k] += w * row[i] * row[k]
            sol = mpmath.lu_solve(A, b)
            errs = [abs(f - sum(sol[k] * row[k] for k in range(FUSED_DEG - 1)))
                    for row, f in zip(basis, target)]
            weights = [w * e for w, e in zip(weights, errs)]
            total = sum(weights)
            weights = [w / total for w in weights]
    fused_c = [rnd(sol[k]) for k in range(FUSED_DEG - 1)]
    fused_worst = q_error(fused_c, 20000, R, LN10)
    note.append("fused polynomial degree %d on |r| <= 2^%.4f: max |exp(ln10 r)-1-ln10 r-q(r)| = 2^%.2f"
                % (FUSED_DEG, log2_abs(R), log2_abs(fused_worst)))

    # --- accurate polynomial: Taylor, 1/i! for i <= 6 as triple doubles ------
    ACC_DEG = 11


    ACC_TD = 8                                     # 1/i! as triple doubles for i < 8
    acc_td = [triple(1 / mpmath.factorial(i)) for i in range(0, ACC_TD)]
    acc_d = [rnd(1 / mpmath.factorial(i)) for i in range(ACC_TD, ACC_DEG + 1)]
    tail = U ** (ACC_DEG + 1) / mpmath.factorial(ACC_DEG + 1) * 2
    coef_err = sum(abs(acc_d[i - ACC_TD] - 1 / mpmath.factorial(i)) * U ** i
                   for i in range(ACC_TD, ACC_DEG + 1))
    note.append("accurate polynomial degree %d: truncation <= 2^%.2f, "
                "double coefficients <= 2^%.2f" % (ACC_DEG, log2_abs(tail), log2_abs(coef_err)))

    # --- table 2^(j/256) -----------------------------------------------------
    # For the fast path: T = 2^(j/256), hi = RN(T), lo = RN(T - hi); h1 = hi to 16
    # bits (a multiple of 2^-15), hl = h1 * L1 exactly (31 bits, a multiple of
    # 2^-28), so that hl * ra is exact and a multiple of 2^-52 for ra on the 2^-24
    # grid: hi + hl * ra is then exact. c1 = RN(T ln10 - hl) carries the rest of
    # the linear term.
    table = []
    c1_max = mpf(0)
    for j in range(SIZE):
        v = mpf(2) ** (mpf(j) / SIZE)
        hi = rnd(v)
        lo = rnd(v - hi)
        lo2 = rnd(v - hi - lo)
        assert abs(v - hi - lo - lo2) <= v * mpf(2) ** -158
        h1 = rnd(hi, 16)
        hl = h1 * L1
        assert rnd(hl, 31) == hl and (hl * mpf(2) ** 28) == int(hl * mpf(2) ** 28)
        c1 = rnd(v * LN10 - hl)
        c1_max = max(c1_max, abs(c1))
        table.append((hi, hl, c1, lo, lo2))
    note.append("max |c1| = 2^%.2f" % log2_abs(c1_max))

    # --- thresholds on x -----------------------------------------------------
    OVF_LIMIT = mpf(2) ** 1024 - mpf(2) ** 970      # midpoint DBL_MAX .. 2^1024
    x = float(mpmath.log10(OVF_LIMIT))
    while mpf(10) ** mpf(x) >= OVF_LIMIT:
        x = next_down(x)
    while mpf(10) ** mpf(next_up(x)) < OVF_LIMIT:
        x = next_up(x)
    X_OVF = x                                        # largest x with finite result
    UNF_LIMIT = mpf(2) ** -1075                      # half the least subnormal
    x = float(mpmath.log10(UNF_LIMIT))
    while mpf(10) ** mpf(x) <= UNF_LIMIT:
        x = next_up(x)
    while mpf(10) ** mpf(next_down(x)) > UNF_LIMIT:
        x = next_down(x)
    X_UNF = x                                        # smallest x with result > 0
    note.append("X_OVF = %s, X_UNF = %s" % (hexs(X_OVF), hexs(X_UNF)))

    # 10^23 = 5^23 * 2^23 lies halfway between two binary64 values.
    TEN23_BELOW = (5 ** 23 - 1) * 2 ** 23
    assert float(TEN23_BELOW) == TEN23_BELOW

    # --- emit ------------------------------------------------------------------
    emit("// Generated by tools/power_of_ten/gen_tables.py; do not edit by hand.")
    emit("// Constants of ewmix::power_of_ten, derived in docs/power-of-ten.md.")
    emit("#ifndef EWMIX_MATH_POWER_OF_TEN_DATA_HPP")
    emit("#define EWMIX_MATH_POWER_OF_TEN_DATA_HPP")
    emit("")
    emit("namespace ewmix::detail::pow10 {")
    emit("")
    emit("// Table index bits: 2^(j/%d), j = 0 .. %d." % (SIZE, SIZE - 1))
    emit("inline constexpr int kIndexBits = %d;" % N)
    emit("")
    emit("// n = round(x * kScale), kScale = %d log2(10) rounded." % SIZE)
    emit("inline constexpr double kScale = %s;" % hexs(d(K)))
    emit("")
    emit("// log10(2)/%d = kStep1 + kStep2 + kStep3 + kStep4 (to 2^%.0f relative);"
         % (SIZE, log2_abs((C - C1 - C2 - C3 - C4) / C)))
    emit("// kStep1..3 have 34 significant bits so n * kStepI is exact for |n| < 2^19.")
    emit("// The fast path uses kStep1 + kStepFast, kStepFast = RN(log10(2)/%d - kStep1)." % SIZE)
    for name, v in (("kStep1", C1), ("kStep2", C2), ("kStep3", C3), ("kStep4", C4),
                    ("kStepFast", C2F)):
        emit("inline constexpr double %s = %s;" % (name, hexs(d(v))))
    emit("")
    emit("// ln(10) rounded to 15 bits (a multiple of 2^-13), and to 53.")
    emit("inline constexpr double kLn10Head = %s;" % hexs(d(L1)))
    emit("inline constexpr double kLn10 = %s;" % hexs(d(L)))
    emit("// ln(10) as three doubles, to 2^%.0f." % log2_abs(LN10 - LA0 - LA1 - LA2))
    emit("inline constexpr double kLn10Triple[3] = {%s, %s, %s};"
         % (hexs(d(LA0)), hexs(d(LA1)), hexs(d(LA2))))
    emit("")
    emit("// exp(ln10 r) - 1 - ln10 r ~ r^2 (d2 + d3 r + ... + d%d r^%d) on |r| <= 2^%.4f,"
         % (FAST_DEG, FAST_DEG - 2, log2_abs(R)))
    emit("// d_i = ln(10)^i / i! rounded; absolute error 2^%.2f." % log2_abs(worst))


    def emit_array(name, values):
        emit("inline constexpr double %s[%d] = {" % (name, len(values)))
        for c in values:
            emit("    %s," % hexs(d(c)))
        emit("};")
        emit("")

    emit_array("kFastPoly", fast_c)
    emit("// With a fused multiply-add: the same q(r) ~ r^2 (e2 + e3 r + e4 r^2 + e5 r^3),")
    emit("// minimax on the same interval, absolute error 2^%.2f." % log2_abs(fused_worst))
    emit_array("kFastPolyFused", fused_c)
    emit("// 1/i! for i = 0..%d as three doubles each (accurate path)." % (ACC_TD - 1))
    emit("inline constexpr double kInvFactorialTriple[%d][3] = {" % ACC_TD)
    for a, b, c in acc_td:
        emit("    {%s, %s, %s}," % (hexs(d(a)), hexs(d(b)), hexs(d(c))))
    emit("};")
    emit("// 1/i! for i = %d..%d rounded to double; truncation after u^%d: 2^%.1f."
         % (ACC_TD, ACC_DEG, ACC_DEG, log2_abs(tail)))
    emit_array("kInvFactorial", acc_d)
    emit("// T = 2^(j/%d) = hi + lo + tail to 2^-158 relative. head_ln10 is hi rounded" % SIZE)
    emit("// to 16 bits times kLn10Head, exact (31 bits, a multiple of 2^-28): its")
    emit("// product with a 14-bit multiple of 2^-24 is exact and a multiple of 2^-52,")
    emit("// so hi + head_ln10 * ra is exact. linear = RN(T ln10 - head_ln10),")
    emit("// |linear| <= 2^%.1f. One array per field, all indexed by j, in one object:" % log2_abs(c1_max))
    emit("// each is read at one base address plus 8 j, with no multiply of j by the")
    emit("// size of a record on the way to the loads.")
    emit("struct Exp2Table {")
    FIELDS = (("hi", 0), ("head_ln10", 1), ("linear", 2), ("lo", 3), ("tail", 4))
    for name, _ in FIELDS:
        emit("  double %s[%d];" % (name, SIZE))
    emit("};")
    emit("inline constexpr Exp2Table kExp2Table = {")
    for name, k in FIELDS:
        emit("    // %s" % name)
        emit("    {")
        for row in table:
            emit("        %s," % hexs(d(row[k])))
        emit("    },")
    emit("};")
    emit("")
    emit("// Largest x whose 10^x rounds to a finite binary64, smallest x whose 10^x")
    emit("// rounds to a nonzero one.")
    emit("inline constexpr double kOverflowLimit = %s;" % hexs(X_OVF))
    emit("inline constexpr double kUnderflowLimit = %s;" % hexs(X_UNF))
    emit("// (5^23 - 1) 2^23: 10^23 minus 2^23, exact; 10^23 is the midpoint above it.")
    emit("inline constexpr double kTen23Below = %s;" % hexs(float(TEN23_BELOW)))
    emit("")
    emit("}  // namespace ewmix::detail::pow10")
    emit("")
    emit("#endif  // EWMIX_MATH_POWER_OF_TEN_DATA_HPP")

    return "\n".join(out) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clang-format", metavar="PROGRAM",
                        help="lay the output out with this clang-format and the tree's style")
    target = parser.add_mutually_exclusive_group()
    target.add_argument("--output", metavar="FILE", help="write the header here (default: stdout)")
    target.add_argument("--check", metavar="FILE",
                        help="compare with FILE instead; exit 1 if they differ")
    args = parser.parse_args(argv)

    note = []
    text = render(note)
    if args.clang_format:
        style = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                             ".clang-format")
        text = subprocess.run([args.clang_format, "--style=file:" + os.path.normpath(style),
                               "--assume-filename=power_of_ten_data.hpp"],
                              input=text, capture_output=True, text=True, check=True).stdout
    for line in note:
        print(line, file=sys.stderr)
    if args.check:
        with open(args.check, encoding="utf-8") as f:
            committed = f.read()
        if committed != text:
            print("%s is not what the generator makes: regenerate it with --output" % args.check,
                  file=sys.stderr)
            return 1
        print("%s is what the generator makes" % args.check)
        return 0
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
