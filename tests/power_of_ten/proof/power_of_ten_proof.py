#!/usr/bin/env python3
"""Machine checks of the bounds behind power_of_ten's correct rounding.

Reads every constant from src/math/power_of_ten_data.hpp (the file the code
compiles), writes them as definitions for the checking tool ahead of the
committed scripts of this folder, runs the tool and fails when a check
fails. So a changed coefficient, table entry or bound reruns the proof on
the new values.

    power_of_ten_proof.py sollya --tool sollya --data <header> --work <dir>
    power_of_ten_proof.py gappa  --tool gappa  --data <header> --work <dir>

sollya: approximation errors (power_of_ten.sollya): certified supremum norms
of the three polynomials against exp, every table entry, the reduction
constants and the range limits.
gappa: rounding errors of the evaluation (*.g, run in the order of their
names): the reduction, the fast path of each variant, the rounding tests'
margins, the subnormal sums S + y of both paths, and the accurate path in
four scripts (its steps, the tail, the Horner steps, the result). A script
with "# Instances: k = A .. B" runs once for each k (@k@); one with
"# Chain: k = A .. B" likewise, and its "# Carry:" expressions' proved
bound becomes @D@ of the next run or script, so that a long evaluation is
proved one step at a time.

The claimed bounds are in CLAIMS below, once: the Sollya checks prove the
approximation claims, and the Gappa scripts take them as hypotheses and
prove the evaluation claims, each ending in the figure the code relies on.
"""
import argparse
import os
import re
import subprocess
import sys
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))

# Every bound the proof states, as a power of two (or an exact dyadic). The
# names are used in the scripts as claim_<name>.
CLAIMS = {
    # Approximation (checked by Sollya).
    "fast_poly": "2^(-73.5)",        # |exp(ln10 r) - 1 - ln10 r - r^2 p(r)|, baseline
    "fused_poly": "2^(-71.1)",       # the same, the fused variant's p
    "accurate_poly": "2^(-142)",     # relative, exp(u) against the degree-11 sum
    "table_triple": "2^(-158)",      # relative, 2^(j/N) against hi + lo + tail
    "table_pair": "2^(-106)",        # absolute, 2^(j/N) against hi + lo
    "linear_max": "2^(-13.5)",       # |linear|
    "linear_rounding": "2^(-67)",    # |2^(j/N) ln10 - head_ln10 - linear|
    "step_fast": "2^(-100.6)",       # |log10(2)/N - kStep1 - kStepFast|
    "step_four": "2^(-175)",         # |log10(2)/N - kStep1 - ... - kStep4|
    "ln10_triple": "2^(-160.7)",     # |ln10 - the three doubles|
    "scale": "2^(-43)",              # |kScale - N log2(10)|
    # Evaluation (checked by Gappa).
    "r_max": "2^(-10.731)",          # |r| = |x - n log10(2)/N| in the fast range
    "u_max": "2^(-9.527)",           # |u| = ln10 |r|
    "fast_error": "10.4 * 2^(-72)",  # |hi + lo - 10^x / 2^M|, both variants
    "accurate_error": "2^(-140)",    # relative, the accurate path's h + m + l
    "accurate_r_error": "2^(-150)",  # absolute, the accurate reduction's triple r
    "accurate_product": "2^(-151)",  # relative, one triple-double product
    "accurate_sum": "2^(-153.9)",    # relative, one triple-double sum c + u p
}


def read_constants(path):
    """name -> list of float (a scalar is a list of one) from the header."""
    text = open(path, encoding="utf-8").read()
    consts = {}
    for m in re.finditer(r"inline constexpr double (\w+)(?:\[[^\]]*\])* = ([^;]*);", text):
        values = re.findall(r"-?0x[0-9a-fA-F.]+p[-+]?\d+", m.group(2))
        consts[m.group(1)] = [float.fromhex(v) for v in values]
    m = re.search(r"inline constexpr int kIndexBits = (\d+);", text)
    consts["kIndexBits"] = [int(m.group(1))]
    table = re.search(r"struct Exp2Table \{(.*?)\};", text, re.S).group(1)
    fields = re.findall(r"double (\w+)\[", table)
    body = re.search(r"inline constexpr Exp2Table kExp2Table = \{(.*?)\n\};", text, re.S).group(1)
    values = [float.fromhex(v) for v in re.findall(r"-?0x[0-9a-fA-F.]+p[-+]?\d+", body)]
    size = 1 << consts["kIndexBits"][0]
    assert len(values) == size * len(fields), "table of %d values" % len(values)
    for k, name in enumerate(fields):
        consts["table_" + name] = values[k * size:(k + 1) * size]
    return consts


def read_code_constants(paths, consts):
    """The few constants the code itself defines (kFastBound, kHeadGrid,
    kCellShift, ...): `constexpr double kName = <hex>;` lines, and the
    fused rounding test's count of refused places, from the code's files
    (the shared code and both kernels)."""
    text = "\n".join(open(path, encoding="utf-8").read() for path in paths)
    for m in re.finditer(r"constexpr double (k\w+) = (-?0x[0-9a-fA-F.]+p[-+]?\d+);", text):
        consts[m.group(1)] = [float.fromhex(m.group(2))]
    m = re.search(r"& kPlaceMask\) >= (\d+)u;", text)
    consts["kRefusedPlaces"] = [int(m.group(1))] if m else [0]


def exact(v):
    """A binary64 as an exact decimal-free literal both tools read: m * 2^e
    with Sollya, mbe with Gappa (see the two writers)."""
    f = Fraction(v)
    e = 0
    while f.denominator != 1:
        f *= 2
        e -= 1
    m = f.numerator
    while m != 0 and m % 2 == 0:
        m //= 2
        e += 1
    return m, e


def sollya_number(v):
    m, e = exact(v)
    return "(%d * 2^(%d))" % (m, e)


def gappa_number(v):
    m, e = exact(v)
    return "%db%d" % (m, e)


def sollya_definitions(consts):
    lines = ["N = %d;" % (1 << consts["kIndexBits"][0])]
    for name, values in sorted(consts.items()):
        if name == "kIndexBits":
            continue
        if len(values) == 1 and not name.startswith("table_") and "[" not in name:
            lines.append("%s = %s;" % (name, sollya_number(values[0])))
        lines.append("%s_list = [| %s |];" % (name, ", ".join(sollya_number(v) for v in values)))
    for name, value in CLAIMS.items():
        lines.append("claim_%s = %s;" % (name, value))
    return "\n".join(lines) + "\n"


def gappa_claim(name):
    """A claim as a Gappa number: a dyadic upper bound of it, so that the
    hypotheses given to Gappa are never weaker than what Sollya checked."""
    import math
    text = CLAIMS[name]
    m = re.fullmatch(r"(?:([\d.]+) \* )?2\^\((-?[\d.]+)\)", text)
    factor = float(m.group(1) or 1)
    exponent = float(m.group(2))
    value = factor * 2.0 ** exponent
    # Round up to 20 significant bits.
    e = math.floor(math.log2(value)) - 19
    return "%db%d" % (math.ceil(value / 2.0 ** e), e)


def gappa_definitions(consts):
    """@NAME@ substitutions for the Gappa scripts."""
    subs = {"N": str(1 << consts["kIndexBits"][0])}
    for name, values in consts.items():
        if name == "kIndexBits":
            continue
        for i, v in enumerate(values):
            subs["%s_%d" % (name, i)] = gappa_number(v)
        if len(values) == 1:
            subs[name] = gappa_number(values[0])
    # The accurate path's coefficients: 1/i! as the exact sum of its three
    # doubles for i < 8, the doubles after; e_k is the exact polynomial from
    # c_k on, in Horner's form in u.
    triples = consts["kInvFactorialTriple"]
    coefficients = ["(%s + %s + %s)" % tuple(gappa_number(v) for v in triples[3 * i:3 * i + 3])
                    for i in range(len(triples) // 3)]
    coefficients += [gappa_number(v) for v in consts["kInvFactorial"]]
    for k, c in enumerate(coefficients):
        subs["c_%d" % k] = c
        tail = coefficients[-1]
        for c2 in reversed(coefficients[k:-1]):
            tail = "(%s + u * %s)" % (c2, tail)
        subs["e_%d" % k] = tail
    # An interval around ln 10: it lies 2^-52 below the leading double.
    subs["ln10_below"] = gappa_number(consts["kLn10Triple"][0] - 2.0 ** -51)
    for name in CLAIMS:
        subs["claim_" + name] = gappa_claim(name)
        if name.startswith("accurate_"):
            subs[name] = gappa_claim(name)
    return subs


def dyadic_value(text):
    m, e = text.split("b")
    return Fraction(int(m)) * Fraction(2) ** int(e)


def carried_bound(output, expression):
    """max |value| of `expression in [a, b]` in Gappa's output, as mbe."""
    for line in output.splitlines():
        m = re.match(r"\s*(.*?) in \[(-?\d+)(?:b(-?\d+))? .*?, (-?\d+)(?:b(-?\d+))? ", line)
        if m and m.group(1) == expression:
            ends = [Fraction(int(m.group(2))) * Fraction(2) ** int(m.group(3) or 0),
                    Fraction(int(m.group(4))) * Fraction(2) ** int(m.group(5) or 0)]
            bound = max(abs(e) for e in ends)
            e = 0
            while bound.denominator != 1:
                bound *= 2
                e -= 1
            return "%db%d" % (bound.numerator, e)
    raise ValueError("no bound for %s in the output" % expression)


def run(command, log, timeout=300):
    start = time.time()
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        del e
        result = subprocess.CompletedProcess(command, 1, "", "timed out after %d s" % timeout)
    with open(log, "w", encoding="utf-8") as f:
        f.write(result.stdout)
        f.write(result.stderr)
    return result, time.time() - start


def check_sollya(args, consts):
    script = os.path.join(args.work, "power_of_ten_checks.sollya")
    with open(script, "w", encoding="utf-8") as f:
        f.write("prec = 600!;\n")
        f.write(sollya_definitions(consts))
        f.write(open(os.path.join(HERE, "power_of_ten.sollya"), encoding="utf-8").read())
    result, seconds = run([args.tool, "--warnonstderr", script], script + ".log")
    passes = re.findall(r"^PASS (.*)$", result.stdout, re.M)
    fails = re.findall(r"^FAIL (.*)$", result.stdout, re.M)
    for line in passes:
        print("sollya: proved", line)
    for line in fails:
        print("sollya: FAILED", line)
    done = "ALL CHECKS RUN" in result.stdout
    if not done:
        print(result.stdout[-2000:])
        print(result.stderr[-2000:])
        print("sollya: the script did not run to its end (%s)" % (script + ".log"))
    print("sollya: %d checks proved, %d failed, %.1f s" % (len(passes), len(fails), seconds))
    return 0 if done and not fails and passes else 1


def check_gappa(args, consts):
    subs = gappa_definitions(consts)
    failed = 0
    scripts = sorted(f for f in os.listdir(HERE) if f.endswith(".g"))
    for name in scripts:
        template = open(os.path.join(HERE, name), encoding="utf-8").read()
        # A script with a line "# Instances: k = A .. B" is run once for each
        # integer k, @k@ replaced by it.
        span = re.search(r"^# (Instances|Chain): k = (-?\d+) \.\. (-?\d+)", template, re.M)
        if span:
            first, last = int(span.group(2)), int(span.group(3))
            step = 1 if last >= first else -1
            instances = list(range(first, last + step, step))
        else:
            instances = [None]
        carry = re.search(r"^# Carry: (.*)$", template, re.M)
        goal = re.search(r"^# Goal: (.*)$", template, re.M)
        what = goal.group(1) if goal else name
        proved, seconds, shown = True, 0.0, []
        for k in instances:
            local = dict(subs)
            if k is not None:
                local["k"] = str(k)
                for key in ("c", "e"):
                    if "%s_%d" % (key, k) in subs:
                        local["%s_k" % key] = subs["%s_%d" % (key, k)]
                    if "%s_%d" % (key, k + 1) in subs:
                        local["%s_next" % key] = subs["%s_%d" % (key, k + 1)]

            def substitute(m, local=local):
                if m.group(1) not in local:
                    raise KeyError("%s: no constant %s" % (name, m.group(1)))
                return local[m.group(1)]

            try:
                text = re.sub(r"@(\w+)@", substitute, template)
            except KeyError as missing:
                proved = False
                print("gappa: FAILED %s (%s): %s" % (what, name, missing))
                break
            path = os.path.join(args.work, name if k is None else "%s.%d.g" % (name[:-2], k))
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            result, spent = run([args.tool, "-Eprecision=256", path], path + ".log")
            seconds += spent
            if result.returncode != 0:
                proved = False
                print("gappa: FAILED %s (%s%s):" % (what, name, "" if k is None else ", k = %d" % k))
                print(result.stderr[-3000:])
                break
            if k is None or k == instances[-1]:
                shown = result.stderr.splitlines()
            if carry:
                # The bound proved for the carried expression becomes @D@ of
                # the next instance or script: each run proves its step, given
                # the one before.
                subs["D"] = max((carried_bound(result.stderr, e.strip())
                                 for e in carry.group(1).split(",")), key=dyadic_value)
        if proved:
            count = "" if span is None else ", %d instances" % len(instances)
            print("gappa: proved %s (%s%s, %.1f s)" % (what, name, count, seconds))
            for line in shown:
                m = re.match(r"\s+(.*) in \[.*\{([^,]*), ([^}]*)\}, .*\{([^,]*), ([^}]*)\}\]", line)
                if m:
                    print("       %s in [%s, %s]" % (m.group(1), m.group(3), m.group(5)))
        else:
            failed += 1
    print("gappa: %d scripts proved, %d failed" % (len(scripts) - failed, failed))
    return 0 if failed == 0 and scripts else 1


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("checker", choices=("sollya", "gappa"))
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data", required=True, help="src/math/power_of_ten_data.hpp")
    parser.add_argument("--code", required=True, nargs="+",
                        help="src/math/power_of_ten.cpp and the headers of its steps and kernels")
    parser.add_argument("--work", required=True, help="a folder for the generated scripts")
    args = parser.parse_args(argv)
    os.makedirs(args.work, exist_ok=True)
    consts = read_constants(args.data)
    read_code_constants(args.code, consts)
    if args.checker == "sollya":
        consts = {k: v for k, v in consts.items() if k != "kRefusedPlaces"}
        return check_sollya(args, consts)
    return check_gappa(args, consts)


if __name__ == "__main__":
    sys.exit(main())
