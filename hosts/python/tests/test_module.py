"""The Python module against the built library: every golden value bit for
bit (compared as float.hex()), the host's raw calls, sequences, errno."""

import math
import os
import subprocess
import sys
import unittest
import warnings

import ewmix
import golden

MOLAR_MASSES = golden.molar_masses()


class GoldenValues(unittest.TestCase):
    def test_raw_routines_give_every_golden_value(self):
        library = ewmix.library()
        for name, t, x1, x2, count, expected in golden.cases():
            with self.subTest(routine=name, T=t, x=(x1, x2), nc=count):
                y = [math.nan]
                positions = [3] if name == "SU55IF_PULAVMOLW" else [1, 2, 3]
                with warnings.catch_warnings():
                    warnings.simplefilter("error")
                    getattr(library, name)([t, 0.0, x1, x2], count, y, 2, positions, [1])
                self.assertEqual(expected.hex(), y[0].hex())

    def test_property_functions_give_every_two_component_golden_value(self):
        functions = {
            "SU55IF_PULAVMOLW": lambda t, x1, x2: ewmix.mean_molar_mass(x1, x2),
            "SU55IF_PULDMASS": ewmix.density,
            "SU55IF_PULENTH": ewmix.enthalpy,
            "SU55IF_PULVISC": ewmix.viscosity,
        }
        for name, t, x1, x2, count, expected in golden.cases():
            if count != 2:
                continue
            with self.subTest(routine=name, T=t, x=(x1, x2)):
                self.assertEqual(expected.hex(), functions[name](t, x1, x2).hex())

    def test_molar_masses(self):
        self.assertEqual([m.hex() for m in MOLAR_MASSES],
                         [m.hex() for m in ewmix.molar_masses()])


class HostLayout(unittest.TestCase):
    """The typical request: T, the second input and x(1), x(2) at positions
    3, 5, 7 and 8, the result at 4, nothing else touched."""

    xval = [-1.0, -2.0, 298.15, -4.0, 0.0, -6.0, 0.5, 0.5]

    def test_enthalpy_writes_only_its_slot(self):
        y = [-7.0] * 6
        ewmix.library().SU55IF_PULENTH(self.xval, 2, y, 2, [3, 5, 7], [4])
        self.assertEqual("0x1.361015983a646p+0", y[3].hex())
        self.assertEqual([-7.0] * 5, y[:3] + y[4:])

    def test_molar_masses_fill_ncy_entries(self):
        y = [-7.0] * 4
        ewmix.library().SU55IF_PULMOLWTS(None, 0, y, 2, None, [2])
        self.assertEqual([-7.0, *MOLAR_MASSES, -7.0], y)

    def test_positions_beyond_the_vectors_raise_before_the_call(self):
        library = ewmix.library()
        with self.assertRaises(IndexError):
            library.SU55IF_PULENTH(self.xval, 2, [0.0] * 3, 2, [3, 5, 7], [4])
        with self.assertRaises(IndexError):
            library.SU55IF_PULVISC(self.xval, 2, [0.0] * 6, 2, [3, 5, 8], [1])

    def test_a_position_of_zero_writes_nothing(self):
        y = [-7.0]
        ewmix.library().SU55IF_PULDMASS(self.xval, 2, y, 2, [3, 5, 7], [0])
        self.assertEqual([-7.0], y)


class Sequences(unittest.TestCase):
    def test_sequences_broadcast_against_numbers(self):
        temperatures = [280.0, 298.15, 350.0]
        self.assertEqual([ewmix.viscosity(t, 0.3, 0.7) for t in temperatures],
                         ewmix.viscosity(temperatures, 0.3, 0.7))
        self.assertEqual([ewmix.enthalpy(298.15, x, 1.0 - x) for x in (0.0, 0.5, 1.0)],
                         ewmix.enthalpy(298.15, iter((0.0, 0.5, 1.0))))

    def test_missing_water_fraction_is_one_minus_ethanol(self):
        self.assertEqual(ewmix.density(298.15, 0.3, 1.0 - 0.3), ewmix.density(298.15, 0.3))

    def test_unequal_lengths_raise(self):
        with self.assertRaises(ValueError):
            ewmix.enthalpy([280.0, 290.0], [0.1, 0.2, 0.3])


class NotNumbers(unittest.TestCase):
    def test_what_is_not_a_real_number_raises_naming_the_argument(self):
        cases = [("300", "t"), (b"300", "t"), (None, "t"), ({}, "t"), (1 + 2j, "t"),
                 (["300"], "t[0]")]
        for bad, name in cases:
            with self.subTest(value=bad), self.assertRaises(TypeError) as caught:
                ewmix.viscosity(bad, 0.5)
            self.assertTrue(str(caught.exception).startswith(name + " must be a real number"))
        with self.assertRaisesRegex(TypeError, "^x_water must"):
            ewmix.density(300.0, 0.5, "0.5")

    def test_whatever_float_takes_as_a_real_number_is_taken(self):
        import decimal
        import fractions
        expected = ewmix.enthalpy(300.0, 0.5)
        for t, x in [(decimal.Decimal("300"), fractions.Fraction(1, 2)), (300, 0.5)]:
            with self.subTest(t=t, x=x):
                self.assertEqual(expected.hex(), ewmix.enthalpy(t, x).hex())

    def test_counts_and_positions_beyond_int64_raise_and_write_nothing(self):
        library = ewmix.library()
        cases = [  # nc, iypos: ctypes alone would wrap these to 2 and 41
            (2, [-(2 ** 64) + 41]),
            (-(2 ** 64) + 2, [1]),
            (2 ** 63, [1]),
        ]
        for nc, iypos in cases:
            with self.subTest(nc=nc, iypos=iypos):
                y = [-7.0] * 41
                with self.assertRaises(OverflowError):
                    library.SU55IF_PULENTH([0.0] * 8, nc, y, 2, [3, 5, 7], iypos)
                self.assertEqual([-7.0] * 41, y)
        with self.assertRaises(TypeError):
            library.SU55IF_PULENTH([0.0] * 8, 2.0, [0.0], 2, [3, 5, 7], [1])


class PhysicalRange(unittest.TestCase):
    """The four rules of ewmix-props, from the same file."""

    def warnings_of(self, call):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            call()
        return [w for w in caught if w.category is ewmix.PhysicalRangeWarning]

    def test_each_rule_and_sound_input(self):
        # The rules broken, and the messages of ewmix-props about the point.
        cases = [
            (lambda: ewmix.enthalpy(298.15, 0.5), []),
            (lambda: ewmix.enthalpy(283.15, 0.2, 0.7999999999999998), []),
            (lambda: ewmix.mean_molar_mass(0.5), []),
            (lambda: ewmix.enthalpy(10.0, 0.5, t_unit="C"), []),
            (lambda: ewmix.enthalpy(0.0, 0.5), [
                ("t_at_or_below_zero", "T = 0 K is at or below absolute zero")]),
            (lambda: ewmix.viscosity(283.1, 0.5), [
                ("t_outside_checked", "T = 283.1 K is outside 283.15 to 353.15 K")]),
            (lambda: ewmix.viscosity(math.nan, 0.5), [
                ("t_outside_checked", "T = nan K is outside 283.15 to 353.15 K")]),
            (lambda: ewmix.density(300.0, 1.5), [
                ("fraction_outside_unit", "the ethanol mole fraction 1.5 is outside [0, 1]")]),
            (lambda: ewmix.density(300.0, 1.5, basis="mass"), [
                ("fraction_outside_unit", "the ethanol mass fraction 1.5 is outside [0, 1]")]),
            (lambda: ewmix.mean_molar_mass(0.5, 0.6), [
                ("fractions_sum_not_one", "the mole fractions 0.5 and 0.6 sum to 1.1, not 1")]),
            (lambda: ewmix.density(-5.0, -0.5, 0.5), [
                ("t_at_or_below_zero", "T = -5 K is at or below absolute zero"),
                ("fraction_outside_unit", "the ethanol mole fraction -0.5 is outside [0, 1]"),
                ("fractions_sum_not_one", "the mole fractions -0.5 and 0.5 sum to 0, not 1")]),
        ]
        for call, rules in cases:
            with self.subTest(rules=rules):
                caught = self.warnings_of(call)
                self.assertEqual(1 if rules else 0, len(caught))
                if rules:
                    self.assertEqual([r for r, _ in rules], caught[0].message.rules)
                for _, text in rules:
                    self.assertIn(text, str(caught[0].message))
        self.assertTrue(issubclass(ewmix.PhysicalRangeWarning, UserWarning))

    def test_celsius_and_mass_fractions_as_ewmix_props_converts_them(self):
        import numpy
        mw1, mw2 = ewmix.molar_masses()
        n1, n2 = 0.4 / mw1, 0.6 / mw2
        x1, x2 = n1 / (n1 + n2), n2 / (n1 + n2)
        t = 25.0 + 273.15
        cases = [
            (ewmix.viscosity(25.0, 0.4, t_unit="C", basis="mass"), ewmix.viscosity(t, x1, x2)),
            (ewmix.enthalpy(t, 0.4, 0.6, basis="mass"), ewmix.enthalpy(t, x1, x2)),
            (ewmix.mean_molar_mass(0.4, basis="mass"), ewmix.mean_molar_mass(x1, x2)),
            (ewmix.viscosity([20.0, 25.0], 0.4, t_unit="C", basis="mass")[1],
             ewmix.viscosity(t, x1, x2)),
            (float(ewmix.viscosity(numpy.array([20.0, 25.0]), 0.4, t_unit="C", basis="mass")[1]),
             ewmix.viscosity(t, x1, x2)),
        ]
        for got, expected in cases:
            self.assertEqual(expected.hex(), float(got).hex())
        with self.assertRaises(ValueError):
            ewmix.viscosity(300.0, 0.5, t_unit="F")
        with self.assertRaises(ValueError):
            ewmix.density(300.0, 0.5, basis="volume")

    def test_a_list_call_warns_once_with_count_and_indices(self):
        (caught,) = self.warnings_of(lambda: ewmix.enthalpy([300.0, 0.0, 310.0, 400.0], 0.5))
        self.assertEqual(2, caught.message.count)
        self.assertEqual(([1, 3],), caught.message.indices)
        self.assertIn("2 of 4 points", str(caught.message))

    def test_the_rules_are_the_accuracy_page_s_and_the_tool_s(self):
        from ewmix import _rules
        self.assertEqual((283.15, 353.15), (_rules.T_LOW, _rules.T_HIGH))
        self.assertEqual(float.fromhex("0x1p-50"), _rules.SUM_TOLERANCE)


class Errno(unittest.TestCase):
    def test_overflow_warns_and_is_kept(self):
        # At 1 K the ethanol viscosity 10^(686.64 * (1 - 1/300.88)) overflows.
        with self.assertWarns(ewmix.RangeWarning) as caught:
            value = ewmix.viscosity(1.0, 0.5, 0.5)
        self.assertEqual(math.inf, value)
        self.assertIn("ERANGE", str(caught.warning))
        self.assertNotEqual(0, ewmix.last_errno())
        self.assertTrue(issubclass(ewmix.RangeWarning, RuntimeWarning))

    def test_a_good_call_clears_it(self):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            ewmix.viscosity(1.0, 0.5, 0.5)
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            ewmix.viscosity(298.15, 0.5, 0.5)
        self.assertEqual(0, ewmix.last_errno())

    def test_raw_routine_warns_too(self):
        with self.assertWarns(ewmix.RangeWarning):
            ewmix.library().SU55IF_PULVISC([1.0, 0.0, 0.5, 0.5], 2, [0.0], 2, [1, 2, 3], [1])


class Finding(unittest.TestCase):
    """Where the module looks, shown with a copy of the package in a fresh
    folder, away from the source and build trees."""

    def run_copy(self, with_library_beside, without_system_copy=False):
        import shutil
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            shutil.copytree(os.path.dirname(ewmix.__file__), os.path.join(folder, "ewmix"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            shutil.copy(ewmix._rules._PLACES[1], os.path.join(folder, "ewmix"))
            if with_library_beside:
                shutil.copy(os.environ["EWMIX_LIBRARY"],
                            os.path.join(folder, "ewmix", ewmix._loader.LIBRARY_FILES[0]))
            environment = {k: v for k, v in os.environ.items() if k != "EWMIX_LIBRARY"}
            environment["PYTHONPATH"] = folder
            # The last place searched is the system's: a machine with an ewmix
            # of its own installed answers there, one without does not.
            script = ("import ctypes.util\nctypes.util.find_library = lambda name: None\n"
                      if without_system_copy else "")
            script += ("import ewmix\n"
                       "try:\n    print(ewmix.library().path, ewmix.enthalpy(298.15, 0.5).hex())\n"
                       "except FileNotFoundError as e:\n    print('not found:', e)\n")
            return subprocess.run([sys.executable, "-c", script], capture_output=True,
                                  text=True, check=True, env=environment,
                                  cwd=folder).stdout.replace(folder, "<copy>")

    def test_explicit_path_then_environment(self):
        self.assertEqual(os.environ["EWMIX_LIBRARY"], ewmix.find_library())
        self.assertEqual(os.path.realpath(os.environ["EWMIX_LIBRARY"]), ewmix.library().path)

    def test_a_wrong_library_is_an_error_naming_it(self):
        # EWMIX_LIBRARY, when set, is the library or an error: nothing else
        # is tried in its place.
        cases = [
            ("/no/such/libewmix.so.1", "/no/such/libewmix.so.1: no such file"),
            ("libewmix.so.1", "libewmix.so.1: no such file"),
            (os.path.dirname(golden.GOLDEN_FILE), "a directory, not the library"),
            ("/dev/null", "not a regular file"),
            (golden.GOLDEN_FILE, "not a library this process can load"),
            (os.environ.get("EWMIX_PARTIAL_LIBRARY", ""), "the routine SU55IF_PULVISC is missing"),
        ]
        for value, message in cases:
            if not value:
                continue
            with self.subTest(EWMIX_LIBRARY=value):
                environment = dict(os.environ, EWMIX_LIBRARY=value)
                result = subprocess.run([sys.executable, "-c", "import ewmix; ewmix.library()"],
                                        capture_output=True, text=True, env=environment)
                self.assertNotEqual(0, result.returncode)
                self.assertIn("EWMIX_LIBRARY" if "routine" not in message and "load" not in message
                              else value, result.stderr)
                self.assertIn(message, result.stderr)

    def test_beside_the_package(self):
        self.assertEqual("<copy>/ewmix/libewmix.so.1 0x1.361015983a646p+0\n",
                         self.run_copy(with_library_beside=True))

    def test_nowhere_names_the_places_searched(self):
        output = self.run_copy(with_library_beside=False, without_system_copy=True)
        self.assertTrue(output.startswith("not found: cannot find the ewmix library"), output)
        self.assertIn("<copy>/ewmix/libewmix.so.1", output)


if __name__ == "__main__":
    unittest.main()
