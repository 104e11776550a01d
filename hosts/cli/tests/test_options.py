"""ewmix-props' choices of properties, units and composition basis, checked
against the Python module's values put through the same binary64 steps."""

import csv
import io
import json
import math
import os
import shutil
import subprocess
import tempfile
import unittest

import ewmix
from ewmix.__main__ import ACCURACY_NOTE

PROGRAM = os.environ["EWMIX_PROPS"]


def run(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True)


def table(*args):
    result = run(*args, "--csv")
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    return list(csv.DictReader(io.StringIO(result.stdout)))


def mole_from_mass(w1, w2):
    mw1, mw2 = ewmix.molar_masses()
    n1 = w1 / mw1
    n2 = w2 / mw2
    return n1 / (n1 + n2), n2 / (n1 + n2)


class Defaults(unittest.TestCase):
    def test_one_point_prints_the_five_properties(self):
        result = run("--T", "298.15", "--x", "0.5,0.5")
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        self.assertEqual(
            "T = 298.15 K, x = (0.5, 0.5) mole fractions (ethanol, water)\n"
            "  molar masses     46.069000244140625, 18.014999389648438 kg/kmol\n"
            "  mean molar mass  32.04199981689453 kg/kmol\n"
            "  mass density     847.7531192489944 kg/m^3\n"
            "  molar enthalpy   1.2111829277659054 kJ/mol\n"
            "  viscosity        0.0009066725088275215 Pa*s\n"
            + ACCURACY_NOTE + "\n", result.stdout)

    def test_text_tables_and_the_help_say_what_the_digits_are_worth(self):
        # The same line as python3 -m ewmix gives, ending a text table and
        # the help; CSV and JSON, which programs read, have none.
        self.assertEqual(ACCURACY_NOTE, run("--T", "290:300:10", "--x1", "0.3").stdout
                         .splitlines()[-1])
        self.assertEqual(ACCURACY_NOTE, run("--help").stdout.splitlines()[-1])
        for fmt in ("--csv", "--json"):
            self.assertNotIn("note:", run("--T", "290:300:10", "--x1", "0.3", fmt).stdout)

    def test_table_columns(self):
        self.assertEqual(["T_K", "x_ethanol", "x_water", "mean_molar_mass_kg_per_kmol",
                          "density_kg_per_m3", "enthalpy_kJ_per_mol", "viscosity_Pa_s"],
                         list(table("--T", "280:300:10", "--x1", "0.3")[0]))


class Units(unittest.TestCase):
    def test_celsius_is_one_sum_with_273_15(self):
        for row, t_c in zip(table("--T", "-10:90:12.5", "--T-unit", "C", "--x1", "0.3"),
                            [-10.0 + i * 12.5 for i in range(9)]):
            t_k = t_c + 273.15
            self.assertEqual((t_c.hex(), t_k.hex()), (float(row["T_C"]).hex(), float(row["T_K"]).hex()))
            self.assertEqual(ewmix.enthalpy(t_k, 0.3).hex(), float(row["enthalpy_kJ_per_mol"]).hex())

    def test_milli_units_are_one_product_with_1000(self):
        rows = table("--T", "280:360:20", "--x1", "0.7", "--viscosity-unit", "mPa.s",
                     "--enthalpy-unit", "J/mol")
        for row in rows:
            t = float(row["T_K"])
            self.assertEqual((ewmix.viscosity(t, 0.7) * 1000.0).hex(),
                             float(row["viscosity_mPa_s"]).hex())
            self.assertEqual((ewmix.enthalpy(t, 0.7) * 1000.0).hex(),
                             float(row["enthalpy_J_per_mol"]).hex())

    def test_point_lines_name_the_units(self):
        lines = run("--T", "25", "--T-unit", "C", "--x", "0.5,0.5", "--viscosity-unit", "mPa.s",
                    "--enthalpy-unit", "J/mol", "--properties", "enthalpy,viscosity").stdout
        t_k = 25.0 + 273.15
        self.assertEqual(
            "T = %r K (25 C), x = (0.5, 0.5) mole fractions (ethanol, water)\n"
            "  molar enthalpy   %r J/mol\n"
            "  viscosity        %r mPa*s\n%s\n" % (t_k, ewmix.enthalpy(t_k, 0.5) * 1000.0,
                                                   ewmix.viscosity(t_k, 0.5) * 1000.0,
                                                   ACCURACY_NOTE), lines)


class MassBasis(unittest.TestCase):
    def test_mass_fractions_become_mole_fractions_with_the_library_molar_masses(self):
        rows = table("--T", "298.15", "--x1", "0:1:0.125", "--basis", "mass")
        self.assertEqual(9, len(rows))
        for row in rows:
            w1, w2 = float(row["w_ethanol"]), float(row["w_water"])
            x1, x2 = mole_from_mass(w1, w2)
            self.assertEqual((x1.hex(), x2.hex()),
                             (float(row["x_ethanol"]).hex(), float(row["x_water"]).hex()))
            self.assertEqual(ewmix.density(298.15, x1, x2).hex(),
                             float(row["density_kg_per_m3"]).hex())

    def test_half_by_mass_has_the_mass_weighted_density(self):
        # The density is the mass-fraction weighted mean of 789 and 998.
        lines = run("--T", "298.15", "--x", "0.5,0.5", "--basis", "mass",
                    "--properties", "density").stdout.splitlines()
        self.assertTrue(lines[0].endswith("from w = (0.5, 0.5) mass fractions"), lines[0])
        self.assertEqual("  mass density     893.5 kg/m^3", lines[1])


class Selection(unittest.TestCase):
    def test_chosen_properties_in_the_fixed_order(self):
        self.assertEqual(["T_K", "x_ethanol", "x_water", "molar_mass_ethanol_kg_per_kmol",
                          "molar_mass_water_kg_per_kmol", "viscosity_Pa_s"],
                         list(table("--T", "300", "--x1", "0:1:0.5",
                                    "--properties", "viscosity,molar-masses")[0]))

    def test_point_prints_only_the_chosen_lines(self):
        lines = run("--T", "298.15", "--x", "0.5,0.5", "--properties", "density").stdout
        self.assertEqual(3, len(lines.splitlines()))


class Json(unittest.TestCase):
    def json_lines(self, *args):
        result = run(*args, "--json")
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        return [json.loads(line) for line in result.stdout.splitlines()]

    def test_the_same_values_as_the_csv_bit_for_bit(self):
        cases = [
            ["--T", "290:350:10", "--x1", "0:1:0.125"],
            ["--T", "298.15", "--x", "0.5,0.5"],
            ["--T", "10:80:10", "--T-unit", "C", "--x1", "0:1:0.25", "--basis", "mass",
             "--properties", "molar-masses,mean-molar-mass,density,enthalpy,viscosity",
             "--viscosity-unit", "mPa.s", "--enthalpy-unit", "J/mol"],
        ]
        for args in cases:
            with self.subTest(args=args):
                objects = self.json_lines(*args)
                rows = table(*args)
                self.assertEqual(len(rows), len(objects))
                for obj, row in zip(objects, rows):
                    self.assertEqual(list(row), list(obj))
                    for name, value in obj.items():
                        # A float, never an int that a reader would keep as one.
                        self.assertIs(float, type(value), name)
                        self.assertEqual(float(row[name]).hex(), value.hex(), name)

    def test_one_object_per_point_with_the_library_values(self):
        objects = self.json_lines("--T", "290:310:10", "--x1", "0.3")
        self.assertEqual([290.0, 300.0, 310.0], [o["T_K"] for o in objects])
        for o in objects:
            self.assertEqual(ewmix.enthalpy(o["T_K"], 0.3).hex(), o["enthalpy_kJ_per_mol"].hex())
            self.assertEqual(ewmix.viscosity(o["T_K"], 0.3).hex(), o["viscosity_Pa_s"].hex())

    def test_values_json_has_no_number_for(self):
        zero_kelvin = run("--T", "0", "--x", "0.5,0.5", "--json")
        self.assertEqual(0, zero_kelvin.returncode)
        (obj,) = [json.loads(line) for line in zero_kelvin.stdout.splitlines()]
        self.assertEqual("inf", obj["viscosity_Pa_s"])
        self.assertEqual(math.inf, float(obj["viscosity_Pa_s"]))
        # -0 keeps its sign, written as -0.0.
        (obj,) = self.json_lines("--T", "300", "--x", "-0,1")
        self.assertEqual("-0x0.0p+0", obj["x_ethanol"].hex())
        # No composition at all: 0/0 in the conversion from mass fractions.
        (obj,) = [json.loads(line) for line in
                  run("--T", "300", "--x", "0,0", "--basis", "mass", "--json").stdout.splitlines()]
        self.assertTrue(math.isnan(float(obj["density_kg_per_m3"])))
        # Whatever sign the processor gave the NaN, it is shown as nan.
        self.assertEqual("nan", obj["density_kg_per_m3"])


class Blocks(unittest.TestCase):
    """A table is computed a block of points at a time by the array code
    linked into the program; with --library, the file named gives every
    point through its own routines. The two are the same bytes."""

    ALL = ["--properties", "molar-masses,mean-molar-mass,density,enthalpy,viscosity"]
    CASES = [
        # 256 points, one whole block; 257, one point over; 3 x 301, blocks
        # that end inside a row of T.
        ["--T", "1:256:1", "--x1", "0.5"],
        ["--T", "300", "--x1", "0:1:0.00390625", *ALL],
        ["--T", "280:300:10", "--x1", "0:1:0.00333"],
        # Far below the liquid range, where a pure viscosity overflows or
        # vanishes, and fractions outside [0, 1].
        ["--T", "0.5:900:3.7", "--x1", "-0.5:1.5:0.25", *ALL],
        # Converted units, mass fractions, and a pair of fractions not
        # summing to 1.
        ["--T", "0:80:0.5", "--T-unit", "C", "--x1", "0:1:0.1", "--basis", "mass", *ALL,
         "--viscosity-unit", "mPa.s", "--enthalpy-unit", "J/mol"],
        ["--T", "250:350:0.5", "--x", "0.3,0.9", *ALL],
    ]

    def test_the_array_code_and_the_library_s_routines_give_the_same_table(self):
        library = os.environ["EWMIX_LIBRARY"]
        for args in self.CASES:
            for fmt in ([], ["--csv"], ["--json"]):
                with self.subTest(args=args, fmt=fmt):
                    by_blocks = run(*args, *fmt)
                    per_point = run(*args, *fmt, "--library", library)
                    self.assertEqual(0, by_blocks.returncode, by_blocks.stderr)
                    self.assertEqual(0, per_point.returncode, per_point.stderr)
                    self.assertEqual(per_point.stdout, by_blocks.stdout)
                    self.assertEqual(per_point.stderr, by_blocks.stderr)


class Values(unittest.TestCase):
    def test_lists_signs_and_decimals_that_round(self):
        cases = [
            # the option's text, the binary64 values it gives
            (["--T", "280,290,300"], [280.0, 290.0, 300.0]),
            (["--T", "+3e2"], [300.0]),
            (["--T", "-1.79e308:1.79e308:1.79e308"], [-1.79e308, 0.0, 1.79e308]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                rows = table(*args, "--x1", "0.5", "--properties", "density")
                self.assertEqual([t.hex() for t in expected], [float(r["T_K"]).hex() for r in rows])
        # Fractions that round to a subnormal or to zero are taken, sign and all.
        rows = table("--T", "300", "--x1", "4.9e-324,1e-400,-1e-400", "--properties", "density")
        self.assertEqual([5e-324, 0.0, -0.0], [float(r["x_ethanol"]) for r in rows])
        self.assertEqual("-0x0.0p+0", float(rows[2]["x_ethanol"]).hex())

    def test_json_numbers_in_exponent_form_parse(self):
        # 1e-05 and 2e+20 have no point: the JSON text must stay a number.
        result = run("--T", "2e+20", "--x1", "1e-05,0.5", "--json", "--properties", "density")
        objects = [json.loads(line) for line in result.stdout.splitlines()]
        self.assertEqual([1e-05, 0.5], [o["x_ethanol"] for o in objects])
        self.assertEqual(2e+20, objects[0]["T_K"])
        self.assertIn('"x_ethanol":1e-05,', result.stdout)


class SameSyntaxAsPython(unittest.TestCase):
    """ewmix-props and python3 -m ewmix read values alike: the same texts
    taken, as the same binary64 values, and the same refused, saying the
    same after the name of the value."""

    TEXTS = ["298.15", "+3e2", "280,290,300", "290:310:10", "1e-400", "-1.79e308:1.79e308:1.79e308",
             "nan", "-inf", "1e999", "warm", "0x10", "1_000", " 300", "300:280:1", "280:300",
             "0:1e300:1", "300:310:0", "\x1b[31m"]

    def test_both_tools_take_and_refuse_the_same_texts(self):
        import sys
        for text in self.TEXTS:
            with self.subTest(text=text):
                props = run("--T", text, "--x1", "0.5", "--csv", "--properties", "density")
                python = subprocess.run(
                    [sys.executable, "-m", "ewmix", "value", "density", text, "0.5"],
                    capture_output=True, text=True)
                self.assertEqual(props.returncode, python.returncode, (props.stderr,
                                                                       python.stderr))
                if props.returncode == 0:
                    values = [float(r["T_K"]).hex() for r in csv.DictReader(
                        io.StringIO(props.stdout))]
                    densities = [float(r["density_kg_per_m3"]).hex() for r in csv.DictReader(
                        io.StringIO(props.stdout))]
                    self.assertEqual(densities, [float(v).hex()
                                                 for v in python.stdout.split()])
                    self.assertTrue(values)
                else:
                    self.assertEqual(props.stderr.split(": ", 2)[2],
                                     python.stderr.split(": ", 2)[2])


class Version(unittest.TestCase):
    def test_the_program_version_and_the_library_file_it_loads(self):
        result = run("--version")
        self.assertEqual((0, ""), (result.returncode, result.stderr))
        built = os.path.realpath(os.environ["EWMIX_LIBRARY"])
        version = os.environ["EWMIX_VERSION"]
        self.assertEqual("ewmix-props %s\nlibrary: %s\nlibrary version: %s\n"
                         % (version, built, version), result.stdout)

    def test_a_missing_library_is_reported_with_exit_0(self):
        result = run("--version", "--library", "/no/such/libewmix.so.1")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("ewmix-props %s\nlibrary: none loaded: cannot load library "
                         "'/no/such/libewmix.so.1': no such file\n" % os.environ["EWMIX_VERSION"],
                         result.stdout)

    def test_the_library_version_is_the_one_its_file_name_carries(self):
        built = os.path.realpath(os.environ["EWMIX_LIBRARY"])
        with tempfile.TemporaryDirectory() as folder:
            link = os.path.join(folder, "libewmix.so.1")
            os.symlink(built, link)
            copies = {name: os.path.join(folder, name)
                      for name in ("libewmix.so.2.5.1", "renamed.so")}
            for path in copies.values():
                shutil.copy(built, path)
            cases = [
                (link, built, os.environ["EWMIX_VERSION"]),  # through the link
                (copies["libewmix.so.2.5.1"], copies["libewmix.so.2.5.1"], "2.5.1"),
                (copies["renamed.so"], copies["renamed.so"],
                 "unknown (the file name carries none)"),
            ]
            for given, loaded, version in cases:
                with self.subTest(given=given):
                    lines = run("--version", "--library", given).stdout.splitlines()
                    self.assertEqual(["library: " + loaded, "library version: " + version],
                                     lines[1:])


class Separators(unittest.TestCase):
    def test_semicolon_and_tab_give_the_comma_table_with_another_separator(self):
        args = ["--T", "20:40:10", "--x1", "0,0.25", "--basis", "mass", "--T-unit", "C"]
        comma = run(*args, "--csv").stdout
        for given, separator in ((";", ";"), ("tab", "\t"), ("\t", "\t"), (",", ",")):
            with self.subTest(given=given):
                # Implies --csv, and the decimal point stays a point.
                result = run(*args, "--csv-separator", given)
                self.assertEqual((0, ""), (result.returncode, result.stderr))
                self.assertEqual(comma.replace(",", separator), result.stdout)
                self.assertEqual(result.stdout, run(*args, "--csv", "--csv-separator", given).stdout)


class Misuse(unittest.TestCase):
    def test_bad_choices_are_one_line_and_exit_2(self):
        cases = [
            (["--properties", "density,colour"],
             "ewmix-props: --properties: 'colour' is not one of molar-masses, "
             "mean-molar-mass, density, enthalpy, viscosity\n"),
            (["--T-unit", "F"], "ewmix-props: --T-unit: 'F' is not K or C\n"),
            (["--viscosity-unit", "cP"], "ewmix-props: --viscosity-unit: 'cP' is not Pa.s or mPa.s\n"),
            (["--enthalpy-unit", "kcal"], "ewmix-props: --enthalpy-unit: 'kcal' is not kJ/mol or J/mol\n"),
            (["--basis", "volume"], "ewmix-props: --basis: 'volume' is not mole or mass\n"),
            (["--csv-separator", "|"], "ewmix-props: --csv-separator: '|' is not , ; or tab\n"),
            (["--csv-separator", ";", "--json"],
             "ewmix-props: --csv-separator and --json cannot be given together\n"),
        ]
        for extra, message in cases:
            with self.subTest(extra=extra):
                result = run("--T", "298.15", "--x", "0.5,0.5", *extra)
                self.assertEqual((2, "", message), (result.returncode, result.stdout, result.stderr))


if __name__ == "__main__":
    unittest.main()
