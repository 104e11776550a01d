"""ewmix-props' warnings for input the correlations give no meaning to: the
values are printed all the same and the exit is 0, with one line on stderr
for each kind of doubtful input, however many points show it."""

import os
import subprocess
import unittest

from ewmix.__main__ import ACCURACY_NOTE
from ewmix.plot import read_measurements

PROGRAM = os.environ["EWMIX_PROPS"]

AT_OR_BELOW_ZERO = "at or below absolute zero"
OUTSIDE_CHECKED = "outside 283.15 to 353.15 K"
FRACTION_OUTSIDE = "is outside [0, 1]"
SUM_NOT_ONE = ", not 1"


def run(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True)


class Warnings(unittest.TestCase):
    def test_each_kind_of_doubtful_input_warns_once(self):
        cases = [
            # Sound input: the whole checked range, bounds included, in
            # kelvin and in Celsius; fractions whose binary64 sum is 1 to
            # within rounding (1 - 2^-53, 1 - 2^-52).
            (["--T", "298.15", "--x", "0.5,0.5"], []),
            (["--T", "283.15:353.15:0.5", "--x1", "0:1:0.01"], []),
            (["--T", "10:80:5", "--T-unit", "C", "--x1", "0:1:0.1", "--basis", "mass"], []),
            (["--T", "300", "--x", "0.4999999999999999,0.5"], []),
            (["--T", "300", "--x", "0.2,0.7999999999999998"], []),
            (["--T", "300", "--x", "1,0"], []),
            # T at or below 0 K, also through Celsius; it is not also
            # reported as outside the checked range.
            (["--T", "0", "--x", "0.5,0.5"], [AT_OR_BELOW_ZERO]),
            (["--T", "-5", "--x", "0.5,0.5"], [AT_OR_BELOW_ZERO]),
            (["--T", "-300", "--T-unit", "C", "--x1", "0.5"], [AT_OR_BELOW_ZERO]),
            # Above 0 K but where no reference data was compared.
            (["--T", "283.1", "--x", "0.5,0.5"], [OUTSIDE_CHECKED]),
            (["--T", "353.2", "--x", "0.5,0.5"], [OUTSIDE_CHECKED]),
            (["--T", "200:400:10", "--x1", "0.5"], [OUTSIDE_CHECKED]),
            # Fractions outside [0, 1], given or implied (1 - x1).
            (["--T", "298.15", "--x1", "2"], [FRACTION_OUTSIDE]),
            (["--T", "298.15", "--x", "-0.1,1.1"], [FRACTION_OUTSIDE]),
            (["--T", "298.15", "--x1", "0:1.5:0.25", "--basis", "mass"], [FRACTION_OUTSIDE]),
            # Sums off by more than rounding.
            (["--T", "298.15", "--x", "0.5,0.6"], [SUM_NOT_ONE]),
            (["--T", "298.15", "--x", "0.499999999999999,0.5"], [SUM_NOT_ONE]),
            (["--T", "298.15", "--x", "0.5,0.500000000000002", "--basis", "mass"], [SUM_NOT_ONE]),
            (["--T", "298.15", "--x", "0,0", "--basis", "mass"], [SUM_NOT_ONE]),
            # Every kind at once, each on one line.
            (["--T", "0:400:50", "--x", "1.5,0.5", "--csv"],
             [AT_OR_BELOW_ZERO, OUTSIDE_CHECKED, FRACTION_OUTSIDE, SUM_NOT_ONE]),
        ]
        for args, kinds in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertTrue(result.stdout)
                lines = result.stderr.splitlines()
                self.assertEqual(len(kinds), len(lines), result.stderr)
                for line in lines:
                    self.assertTrue(line.startswith("ewmix-props: warning: "), line)
                for kind in kinds:
                    self.assertEqual(1, sum(kind in line for line in lines), (kind, lines))

    def test_values_are_printed_as_without_the_warning(self):
        result = run("--T", "0", "--x", "0.5,0.5", "--properties", "viscosity")
        self.assertEqual((0, "T = 0 K, x = (0.5, 0.5) mole fractions (ethanol, water)\n"
                             "  viscosity        inf Pa*s\n" + ACCURACY_NOTE + "\n"),
                         (result.returncode, result.stdout))
        self.assertEqual("ewmix-props: warning: T = 0 K is at or below absolute zero, "
                         "where the correlations mean nothing\n", result.stderr)

    def test_the_checked_range_is_the_span_of_the_measurements(self):
        # The temperatures of the published measurements the model was
        # compared with; outside them its error is unknown.
        celsius = [m.t_celsius for m in read_measurements()[0]]
        low, high = min(celsius), max(celsius)
        for t_c, warns in [(low, False), (high, False), (low - 0.01, True), (high + 0.01, True)]:
            with self.subTest(t_c=t_c):
                result = run("--T", repr(t_c), "--T-unit", "C", "--x", "0.5,0.5")
                self.assertEqual(warns, OUTSIDE_CHECKED in result.stderr, result.stderr)
        self.assertIn("%r to %r K" % (low + 273.15, high + 273.15),
                      run("--T", "1000", "--x", "0.5,0.5").stderr)


if __name__ == "__main__":
    unittest.main()
