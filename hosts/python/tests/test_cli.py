"""python3 -m ewmix: values printed exactly, charts written as real PNG and
SVG files with the curves asked for."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import ewmix


def run(*args):
    return subprocess.run([sys.executable, "-m", "ewmix", *args], capture_output=True,
                          text=True)


class Value(unittest.TestCase):
    def test_prints_the_shortest_exact_decimal(self):
        result = run("value", "enthalpy", "298.15", "0.5", "0.5")
        self.assertEqual((0, "1.2111829277659054\n"), (result.returncode, result.stdout))
        self.assertEqual("0.0009066725088275215\n",
                         run("value", "viscosity", "298.15", "0.5").stdout)

    def test_the_mean_molar_mass_takes_no_temperature_and_lists_give_lines(self):
        self.assertEqual((0, "32.04199981689453\n"),
                         run_out("value", "mean-molar-mass", "0.5"))
        self.assertEqual((0, "18.014999389648438\n32.04199981689453\n"),
                         run_out("value", "mean-molar-mass", "0:0.5:0.5"))

    def test_mistakes_are_one_line_and_exit_2(self):
        cases = [
            (["value", "viscosity", "nan", "0.5"], "T: 'nan' is not a finite number"),
            (["value", "viscosity", "300"], "value viscosity takes T x1 [x2]"),
            (["value", "colour", "300", "0.5"], "invalid choice: 'colour'"),
            (["--library", "/no/such/libewmix.so.1", "value", "density", "300", "0.5"],
             "/no/such/libewmix.so.1: no such file"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(2, result.returncode)
                self.assertEqual(1, len(result.stderr.splitlines()), result.stderr)
                self.assertTrue(result.stderr.startswith("python3 -m ewmix: "), result.stderr)
                self.assertIn(message, result.stderr)

    def test_celsius_and_mass_fractions_are_converted_as_ewmix_props_converts_them(self):
        t = 25.0 + 273.15
        mw1, mw2 = ewmix.molar_masses()
        n1, n2 = 0.4 / mw1, (1.0 - 0.4) / mw2
        x1, x2 = n1 / (n1 + n2), n2 / (n1 + n2)
        expected = "%r\n" % ewmix.density(t, x1, x2)
        # Before the property, and among the values after it.
        for args in (["value", "--T-unit", "C", "--basis", "mass", "density", "25", "0.4"],
                     ["value", "density", "25", "--T-unit=C", "0.4", "--basis", "mass"]):
            with self.subTest(args=args):
                self.assertEqual((0, expected), run_out(*args))
        self.assertEqual((0, "%r\n" % ewmix.mean_molar_mass(x1, x2)),
                         run_out("value", "--basis", "mass", "mean-molar-mass", "0.4"))

    def test_control_characters_in_messages_are_escaped(self):
        # ESC, DEL and U+009B (the CSI, a C1 control) never reach the terminal.
        result = run("value", "density", "2\x1b[2J\x7f\x9b2J", "0.5")
        self.assertEqual(2, result.returncode)
        self.assertIn("'2\\x1b[2J\\x7f\\x9b2J' is not a number", result.stderr)
        self.assertFalse(any(ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f
                             for c in result.stderr[:-1]), repr(result.stderr))

    def test_input_warnings_are_one_line(self):
        result = run("value", "enthalpy", "0", "0.5")
        self.assertEqual((0, "python3 -m ewmix: warning: enthalpy: T = 0 K is at or below "
                             "absolute zero, where the correlations mean nothing\n"),
                         (result.returncode, result.stderr))

    def test_celsius_and_mass_fractions(self):
        # As ewmix-props --T 25 --T-unit C --x1 0.4 --basis mass computes it.
        self.assertEqual((0, "0.0008230372453602485\n"),
                         run_out("value", "--T-unit", "C", "--basis", "mass", "viscosity", "25",
                                 "0.4"))
        result = run("value", "--basis", "mass", "density", "300", "1.5")
        self.assertEqual("python3 -m ewmix: warning: density: the ethanol mass fraction 1.5 is "
                         "outside [0, 1]\n", result.stderr)


class Help(unittest.TestCase):
    LEVELS = [[], ["value"], ["value", "viscosity"], ["plot"], ["plot", "viscosity"]]

    def test_every_level_gives_help_and_says_what_the_digits_are_worth(self):
        for level in self.LEVELS:
            with self.subTest(level=level):
                result = run(*level, "--help")
                self.assertEqual((0, ""), (result.returncode, result.stderr))
                self.assertTrue(result.stdout.startswith("usage: python3 -m ewmix"),
                                result.stdout)
                self.assertIn("docs/accuracy.md", result.stdout)
        self.assertIn("--T-unit", run("value", "--help").stdout)
        self.assertIn("--basis", run("value", "viscosity", "-h").stdout)

    def test_a_failed_write_is_an_error(self):
        for args in self.LEVELS[:3] + [["value", "viscosity", "298.15", "0:1:0.001"]]:
            if args[-1:] != ["0:1:0.001"]:
                args = args + ["--help"]
            with self.subTest(args=args):
                with open("/dev/full", "w") as full:
                    result = subprocess.run([sys.executable, "-m", "ewmix", *args], stdout=full,
                                            stderr=subprocess.PIPE, text=True)
                self.assertEqual(2, result.returncode)
                self.assertEqual("python3 -m ewmix: cannot write the output: No space left on "
                                 "device\n", result.stderr)


def run_out(*args):
    result = run(*args)
    return result.returncode, result.stdout


def warnings_only(stderr):
    return all(line.startswith("python3 -m ewmix: warning: ") for line in stderr.splitlines())


class Plot(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def test_png_against_temperature(self):
        output = self.path("viscosity.png")
        result = run("plot", "viscosity", "--against", "T", "--T-unit", "C", "--T", "0:80:1",
                     "--x1", "0,0.5,1", "--dpi", "50", "-o", output)
        # 0 C lies outside the range the correlations were checked in.
        self.assertEqual(0, result.returncode)
        self.assertTrue(warnings_only(result.stderr), result.stderr)
        with open(output, "rb") as f:
            data = f.read()
        self.assertEqual(b"\x89PNG\r\n\x1a\n", data[:8])
        self.assertEqual(b"IHDR", data[12:16])
        # 6.4 x 4.2 inches at 50 dots per inch.
        self.assertEqual((320, 210), struct.unpack(">II", data[16:24]))

    def test_svg_against_composition_has_one_curve_per_temperature(self):
        output = self.path("density.svg")
        result = run("plot", "density", "--against", "x1", "--x1", "0:1:0.05",
                     "--T", "280,300,320", "-o", output)
        self.assertEqual(0, result.returncode)
        self.assertTrue(warnings_only(result.stderr), result.stderr)
        root = ElementTree.parse(output).getroot()
        self.assertEqual("{http://www.w3.org/2000/svg}svg", root.tag)
        texts = {"".join(t.itertext()).strip() for t in root.iter("{http://www.w3.org/2000/svg}text")}
        self.assertLessEqual({"T = 280 K", "T = 300 K", "T = 320 K"}, texts)
        self.assertIn("Mass density [kg/m³]", texts)

    def measurement_markers(self, *args):
        """The measured points an SVG chart draws: the markers (<use>
        elements) in its groups of measurements."""
        output = self.path("chart.svg")
        result = run("plot", *args, "-o", output)
        self.assertEqual(0, result.returncode, result.stderr)
        root = ElementTree.parse(output).getroot()
        return sum(len(list(group.iter("{http://www.w3.org/2000/svg}use")))
                   for group in root.iter("{http://www.w3.org/2000/svg}g")
                   if group.get("id", "").startswith("measured-"))

    def test_the_measurements_are_drawn_as_points_unless_left_out(self):
        # Against x1 at 20, 40 and 60 C: Bingham & Jackson's eleven
        # compositions at each, IAPWS 2008 and the ethanol data page at the
        # pure ends.
        args = ["viscosity", "--against", "x1", "--x1", "0:1:0.05", "--T-unit", "C",
                "--T", "20,40,60"]
        self.assertEqual(3 * (11 + 1 + 1), self.measurement_markers(*args))
        self.assertEqual(0, self.measurement_markers(*args, "--no-measurements"))
        # Against T at x1 = 0.5: the mixture viscosities at 20, 40 and 60 C,
        # interpolated in composition; none for the pure liquids.
        self.assertEqual(3, self.measurement_markers("viscosity", "--x1", "0.5"))
        # The mean molar mass has no measurement.
        self.assertEqual(0, self.measurement_markers("mean-molar-mass", "--against", "x1"))

    def test_more_values_than_a_chart_shows_are_refused_before_any_is_made(self):
        cases = [(["--T", "0:1e9:1e-9"], "--T: the range has more than 1000000 points"),
                 (["--T", "273.15:373.15:0.1", "--x1", "0:1:0.001"],
                  "a chart shows at most 1000000 values (--T times --x1 points), not 1002001")]
        for args, message in cases:
            with self.subTest(args=args):
                result = run("plot", "enthalpy", *args, "-o", self.path("x.png"))
                self.assertEqual((2, "python3 -m ewmix: %s\n" % message),
                                 (result.returncode, result.stderr))
                self.assertFalse(os.path.exists(self.path("x.png")))

    def test_a_chart_that_cannot_be_written_is_an_error(self):
        for output, reason in (("/dev/full", "No space left on device"),
                               (self.path("no/such/folder/x.svg"), "No such file or directory")):
            with self.subTest(output=output):
                result = run("plot", "viscosity", "--T", "290:350:1", "-o", output)
                self.assertEqual((2, "python3 -m ewmix: cannot write %s: %s\n" % (output, reason)),
                                 (result.returncode, result.stderr))

    def test_bad_range_is_one_line_on_stderr(self):
        result = run("plot", "enthalpy", "--T", "300:280:1", "-o", self.path("x.png"))
        self.assertEqual(2, result.returncode)
        self.assertEqual("python3 -m ewmix: --T: the step '1' does not lead from the start "
                         "to the stop\n", result.stderr)
        self.assertFalse(os.path.exists(self.path("x.png")))


if __name__ == "__main__":
    unittest.main()
