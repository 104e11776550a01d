"""python3 -m ewmix: values printed exactly, charts written as real PNG and
SVG files with the curves asked for."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree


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
            (["plot", "enthalpy", "--T", "0:1e9:1e-9", "-o", "x.png"],
             "--T: the range has more than 100000000 points"),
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

    def test_input_warnings_are_one_line(self):
        result = run("value", "enthalpy", "0", "0.5")
        self.assertEqual((0, "python3 -m ewmix: warning: enthalpy at T = 0.0 K, x = (0.5, 0.5): "
                             "T at or below 0 K\n"), (result.returncode, result.stderr))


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

    def test_bad_range_is_one_line_on_stderr(self):
        result = run("plot", "enthalpy", "--T", "300:280:1", "-o", self.path("x.png"))
        self.assertEqual(2, result.returncode)
        self.assertEqual("python3 -m ewmix: --T: the step '1' does not lead from the start "
                         "to the stop\n", result.stderr)
        self.assertFalse(os.path.exists(self.path("x.png")))


if __name__ == "__main__":
    unittest.main()
