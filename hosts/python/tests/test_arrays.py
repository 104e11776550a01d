"""numpy arrays through the property functions: every point bit for bit the
value of the per-point call, broadcasting, dtypes, strides, errno. Each
behaviour is checked on the array loops and on the ctypes fallback."""

import errno
import os
import subprocess
import sys
import unittest
import warnings

import numpy as np

import ewmix
from ewmix import _arrays


# Inputs the correlations do not mean, beside sound ones: NaN, both
# infinities and both zeros, the smallest subnormal (whose reciprocal
# overflows), 1 K (where the viscosity overflows and sets errno) and a
# temperature far above any liquid.
TEMPERATURES = [np.nan, np.inf, -np.inf, 0.0, -0.0, 5e-324, 1.0, 273.15, 298.15, 350.0, 1e300]
FRACTIONS = [np.nan, np.inf, -np.inf, 0.0, -0.0, 0.25, 0.5, 1.0, 1.5, -0.5]
WATER = [np.nan, -0.0, 0.0, 0.5, 0.75, 1.0, 2.0]

PROPERTIES = {
    "mean_molar_mass": lambda lib, t, x1, x2=None, **out: lib.mean_molar_mass(x1, x2, **out),
    "density": lambda lib, t, x1, x2=None, **out: lib.density(t, x1, x2, **out),
    "enthalpy": lambda lib, t, x1, x2=None, **out: lib.enthalpy(t, x1, x2, **out),
    "viscosity": lambda lib, t, x1, x2=None, **out: lib.viscosity(t, x1, x2, **out),
}


def libraries():
    """The module's library, with the array loops, and a second one that
    makes its array calls through ctypes."""
    compiled = ewmix.library()
    fallback = ewmix.Library(compiled.path, compiled_loops=False)
    return [("compiled", compiled), ("ctypes", fallback)]


def per_point(lib, prop, t, x1, x2=None):
    """The reference: one call with floats per point of the broadcast (of
    the composition alone for the mean molar mass, which takes no T)."""
    inputs = [x1] if x2 is None else [x1, x2]
    if prop != "mean_molar_mass":
        inputs.insert(0, t)
    points = np.broadcast(*(np.asarray(v, dtype=float) for v in inputs))
    expected = np.empty(points.shape)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ewmix.RangeWarning)
        for i, p in enumerate(points):
            p = [float(v) for v in p]
            if prop == "mean_molar_mass":
                p.insert(0, None)
            expected.flat[i] = PROPERTIES[prop](lib, *p)
    return expected


def errno_of_point(lib, t, x1):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ewmix.RangeWarning)
        warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
        lib.viscosity(float(t), float(x1))
    return lib.last_errno


class BitForBit(unittest.TestCase):
    def setUp(self):
        # These inputs lie far outside the correlations' range on purpose;
        # the warnings for that are tested in test_module and below.
        catcher = warnings.catch_warnings()
        catcher.__enter__()
        self.addCleanup(catcher.__exit__)
        warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)

    def assert_same_bits(self, expected, actual):
        expected, actual = np.asarray(expected), np.asarray(actual)
        self.assertEqual(np.float64, actual.dtype)
        self.assertEqual(expected.shape, actual.shape)
        nan = np.isnan(expected)
        np.testing.assert_array_equal(nan, np.isnan(actual))
        np.testing.assert_array_equal(expected[~nan].view(np.uint64),
                                      actual[~nan].view(np.uint64))


class Values(BitForBit):
    def test_every_point_is_the_per_point_value(self):
        t = np.array(TEMPERATURES)[:, None, None]
        x1 = np.array(FRACTIONS)[None, :, None]
        x2 = np.array(WATER)[None, None, :]
        for path, lib in libraries():
            for prop, call in PROPERTIES.items():
                for water in (x2, None):
                    with self.subTest(path=path, property=prop, water_given=water is not None):
                        # Only the viscosity's errno may warn: the flags the
                        # arithmetic raises on NaN and inf are not numpy's.
                        with warnings.catch_warnings():
                            warnings.simplefilter("error")
                            warnings.simplefilter("ignore", ewmix.RangeWarning)
                            warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
                            actual = call(lib, t, x1, water)
                        expected = per_point(lib, prop, t, x1, water)
                        self.assert_same_bits(expected, actual)

    def test_scalars_and_sequences_keep_their_types(self):
        for t in (298.15, np.float64(298.15), np.float32(298.15), 298):
            value = ewmix.enthalpy(t, 0.5)
            self.assertIs(float, type(value))
            self.assertEqual(ewmix.enthalpy(float(t), 0.5), value)
        self.assertIs(list, type(ewmix.viscosity([280.0, 300.0], 0.3)))
        self.assertIs(list, type(ewmix.mean_molar_mass((0.1, 0.2))))


class Broadcasting(BitForBit):
    CASES = [
        # t, x1, x2, the result's shape
        (298.15, np.linspace(0.0, 1.0, 5), None, (5,)),
        (np.array([[280.0], [300.0], [320.0]]), np.array([0.0, 0.3, 0.6, 1.0]), None, (3, 4)),
        (np.array([[280.0], [300.0]]), np.array([0.2, 0.4]), np.array([[0.8], [0.6]]), (2, 2)),
        (np.full((2, 1, 3), 300.0), np.array([[0.1, 0.2, 0.3], [0.4, 0.5, 0.6]]), None, (2, 2, 3)),
        ([280.0, 300.0], np.array([0.5, 0.6]), [0.5, 0.4], (2,)),
        (np.array(298.15), np.array([0.5]), None, (1,)),
        (np.array([], dtype=float), 0.5, None, (0,)),
        (np.array([[280.0], [300.0]]), np.zeros((0,)), None, (2, 0)),
    ]

    def test_shapes_broadcast_as_numpy_does(self):
        for path, lib in libraries():
            for prop, call in PROPERTIES.items():
                for t, x1, x2, shape in self.CASES:
                    if prop == "mean_molar_mass":
                        # No T: the composition alone is broadcast.
                        if not _arrays.takes_arrays((x1, x2)):
                            continue
                        shape = np.broadcast_shapes(np.shape(x1), np.shape(x2))
                    with self.subTest(path=path, property=prop, t=np.shape(t), x1=np.shape(x1),
                                      x2=np.shape(x2)):
                        actual = call(lib, t, x1, x2)
                        self.assertIsInstance(actual, np.ndarray)
                        self.assertEqual(shape, actual.shape)
                        self.assert_same_bits(per_point(lib, prop, t, x1, x2), actual)

    def test_zero_dimensional_inputs_give_a_numpy_float(self):
        for path, lib in libraries():
            with self.subTest(path=path):
                value = lib.viscosity(np.array(298.15), np.array(0.5))
                self.assertIs(np.float64, type(value))
                self.assertEqual(ewmix.viscosity(298.15, 0.5).hex(), float(value).hex())
                self.assertIs(np.float64, type(lib.mean_molar_mass(np.array(0.5))))

    def test_shapes_that_do_not_broadcast_raise(self):
        for path, lib in libraries():
            with self.subTest(path=path), self.assertRaises(ValueError):
                lib.enthalpy(np.zeros(3) + 300.0, np.zeros(4))


class Dtypes(BitForBit):
    def test_safely_castable_dtypes_are_taken_as_binary64(self):
        # float32 widens exactly; the integers and booleans are exact too.
        inputs = [np.array([280, 300, 350], dtype=np.int32),
                  np.array([280, 300, 350], dtype=np.uint64),
                  np.array([280.1, 300.2, 350.3], dtype=np.float32),
                  np.array([280.5, 300.25, 350.75], dtype=np.float16)]
        fractions = [np.array([0.25, 0.5, 0.75], dtype=np.float32), np.array([True, False, True])]
        for path, lib in libraries():
            for t in inputs:
                for x1 in fractions:
                    with self.subTest(path=path, t=t.dtype, x1=x1.dtype):
                        expected = per_point(lib, "viscosity", t.astype(float), x1.astype(float))
                        self.assert_same_bits(expected, lib.viscosity(t, x1))

    def test_other_dtypes_are_rejected(self):
        for path, lib in libraries():
            for bad in (np.array([300.0 + 1j]), np.array(["300"]), np.array([300.0], dtype=object)):
                with self.subTest(path=path, dtype=bad.dtype), self.assertRaises(TypeError):
                    lib.density(bad, 0.5)


class UnequalStrides(BitForBit):
    def test_a_scalar_water_fraction_beside_an_array(self):
        # numpy's unbuffered loop: x_ethanol steps by 8 bytes, x_water by 0.
        for path, lib in libraries():
            with self.subTest(path=path):
                x1 = np.linspace(0.0, 1.0, 5)
                actual = lib.density(300.0, x1, 0.5)
                expected = [lib.density(300.0, float(a), 0.5) for a in x1]
                self.assertEqual([e.hex() for e in expected], [float(a).hex() for a in actual])
                self.assertEqual(len(set(expected)), 5)


class Units(BitForBit):
    def test_celsius_and_mass_fractions_give_the_per_point_values_and_warnings(self):
        # The rules see T in K and the fractions as given (mass fractions
        # outside [0, 1] at 1.5, a sum off 1), the routine the converted
        # mole fractions: values and warnings as the list call's.
        t = np.array([[-300.0], [5.0], [25.0], [np.nan]])
        w1 = np.array([0.0, 0.4, 1.5, 0.7])
        w2 = np.array([1.0, 0.6, 0.0, 0.2])
        for path, lib in libraries():
            for water in (None, w2):
                with self.subTest(path=path, water_given=water is not None):
                    found = []
                    for shaped in (True, False):
                        with warnings.catch_warnings(record=True) as caught:
                            warnings.simplefilter("always")
                            if shaped:
                                values = lib.viscosity(t, w1, water, t_unit="C", basis="mass")
                            else:
                                tt, ww1 = np.broadcast_arrays(t, w1)
                                ww2 = None if water is None else np.broadcast_to(water, tt.shape)
                                values = np.array(lib.viscosity(
                                    tt.ravel().tolist(), ww1.ravel().tolist(),
                                    None if ww2 is None else ww2.ravel().tolist(),
                                    t_unit="C", basis="mass")).reshape(tt.shape)
                        rule = [w.message for w in caught
                                if w.category is ewmix.PhysicalRangeWarning]
                        self.assertEqual(1, len(rule))
                        found.append((values, rule[0].count,
                                      np.ravel_multi_index(rule[0].indices, t.shape[:1] + w1.shape)
                                      if shaped else np.array(rule[0].indices[0])))
                    self.assert_same_bits(found[1][0], found[0][0])
                    self.assertEqual(found[1][1], found[0][1])
                    np.testing.assert_array_equal(found[1][2], found[0][2])

    def test_dtypes_are_checked_before_any_conversion(self):
        for path, lib in libraries():
            with self.subTest(path=path), self.assertRaises(TypeError):
                lib.density(300.0, np.array([0.5 + 1j]), basis="mass")


class Out(BitForBit):
    def test_out_receives_the_values_and_is_returned(self):
        t = np.array([[280.0], [300.0]])
        x1 = np.linspace(0.0, 1.0, 3)
        for path, lib in libraries():
            for prop, call in PROPERTIES.items():
                # The mean molar mass takes no T: its (3,) fills every row.
                expected = np.broadcast_to(call(lib, t, x1), (2, 3))
                for out in (np.empty((2, 3)), np.empty((3, 2)).T, np.empty((2, 3), ">f8"),
                            np.empty((2, 3), np.float32)):
                    with self.subTest(path=path, property=prop, dtype=out.dtype,
                                      strides=out.strides):
                        self.assertIs(out, call(lib, t, x1, out=out))
                        self.assert_same_bits(expected.astype(out.dtype).astype(float),
                                              out.astype(float))

    def test_out_over_an_input_gives_the_values_and_warnings_of_a_fresh_out(self):
        # 1,001 points (blocks and an odd end), one in five breaking a rule
        # and some setting errno: the results written over T, x(1) or x(2)
        # must be those, and the warnings those, of a call into a new array.
        i = np.arange(1001)
        t = np.where(i % 5 == 0, 250.0, 280.0 + (i % 70)).astype(float)
        t[::97] = 1.0
        x1 = (i % 101) / 100.0
        x2 = 1.0 - x1
        for path, lib in libraries():
            for prop, call in PROPERTIES.items():
                for over in range(1 if prop == "mean_molar_mass" else 0, 3):
                    inputs = [t.copy(), x1.copy(), x2.copy()]
                    with warnings.catch_warnings(record=True) as caught:
                        warnings.simplefilter("always")
                        expected = call(lib, *inputs)
                        got = call(lib, *inputs, out=inputs[over])
                    with self.subTest(path=path, property=prop, over=over):
                        self.assertIs(inputs[over], got)
                        self.assert_same_bits(expected, got)
                        first, second = caught[:len(caught) // 2], caught[len(caught) // 2:]
                        self.assertEqual([(w.category, str(w.message)) for w in first],
                                         [(w.category, str(w.message)) for w in second])

    def test_out_over_a_shifted_view_of_an_input_gives_the_values_of_a_fresh_out(self):
        # out one point ahead of an input in the same buffer: a loop that
        # wrote a block's results before reading the next block's inputs
        # would read results as inputs from the second block on. One point
        # behind, and the mass basis (whose rules read the given mass
        # fractions after the values), too.
        i = np.arange(1001)
        t = np.where(i % 5 == 0, 250.0, 280.0 + (i % 70)).astype(float)
        x1 = (i % 101) / 100.0
        for path, lib in libraries():
            for prop, call in PROPERTIES.items():
                for over, shift, basis in ((1, 1, "mole"), (1, -1, "mole"), (0, 1, "mole"),
                                           (1, 1, "mass")):
                    if over == 0 and prop == "mean_molar_mass":
                        continue
                    inputs = [t.copy(), x1.copy()]
                    buffer = np.concatenate([inputs[over], [0.5]] if shift > 0 else
                                            [[0.5], inputs[over]])
                    shifted = list(inputs)
                    shifted[over] = buffer[:-1] if shift > 0 else buffer[1:]
                    out = buffer[1:] if shift > 0 else buffer[:-1]
                    kwargs = {"basis": basis} if basis == "mass" else {}
                    with warnings.catch_warnings(record=True) as caught:
                        warnings.simplefilter("always")
                        expected = call(lib, *inputs, **kwargs)
                        got = call(lib, *shifted, out=out, **kwargs)
                    with self.subTest(path=path, property=prop, over=over, shift=shift,
                                      basis=basis):
                        self.assertIs(out, got)
                        self.assert_same_bits(expected, got)
                        first, second = caught[:len(caught) // 2], caught[len(caught) // 2:]
                        self.assertEqual([(w.category, str(w.message)) for w in first],
                                         [(w.category, str(w.message)) for w in second])

    def test_out_that_does_not_fit_raises(self):
        for path, lib in libraries():
            for out, error in ((np.empty(3), ValueError), (np.empty((2, 3), np.int64), TypeError),
                               (np.broadcast_to(np.empty(3), (2, 3)), ValueError),
                               ([0.0, 0.0, 0.0], TypeError)):
                with self.subTest(path=path, out=type(out)), self.assertRaises(error):
                    lib.enthalpy(np.array([[280.0], [300.0]]), np.zeros(3), out=out)


class Strides(BitForBit):
    def test_views_give_what_their_copies_give(self):
        grid = np.linspace(250.0, 400.0, 24).reshape(4, 6)
        fractions = np.linspace(0.0, 1.0, 12)
        views = {
            "every other": (grid[:, ::2], fractions[::4]),
            "reversed": (grid[::-1, ::-1], fractions[:6][::-1]),
            "transposed": (grid.T, fractions[:4]),
            "big-endian": (grid.astype(">f8"), fractions[:6].astype(">f8")),
            "unaligned": (np.frombuffer(b"\0" + grid.tobytes(), dtype=float, offset=1,
                                        count=24).reshape(4, 6), fractions[:6]),
        }
        for path, lib in libraries():
            for name, (t, x1) in views.items():
                with self.subTest(path=path, view=name):
                    expected = lib.viscosity(np.ascontiguousarray(t, dtype=float),
                                             np.ascontiguousarray(x1, dtype=float))
                    self.assert_same_bits(expected, lib.viscosity(t, x1))
                    self.assert_same_bits(per_point(lib, "viscosity", t, x1), expected)


class Errno(unittest.TestCase):
    def test_one_warning_names_the_points(self):
        # At 1 K both pure viscosities overflow (the mixture is inf, or NaN
        # where a zero fraction weights an infinity); at -1 K both underflow
        # to zero. Both set ERANGE; 300 K and 350 K set nothing.
        t = np.array([[300.0], [1.0], [350.0], [-1.0]])
        x1 = np.array([0.0, 0.5, 1.0])
        for path, lib in libraries():
            with self.subTest(path=path):
                expected = np.array([[errno_of_point(lib, a, b) != 0 for b in x1]
                                     for a in t[:, 0]])
                self.assertTrue(expected.any() and not expected.all())
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always", ewmix.RangeWarning)
                    values = lib.viscosity(t, x1)
                caught = [w for w in caught if w.category is ewmix.RangeWarning]
                self.assertEqual(1, len(caught), [str(w.message) for w in caught])
                warning = caught[0]
                self.assertIs(ewmix.RangeWarning, warning.category)
                self.assertEqual(__file__, warning.filename)
                points = np.nonzero(expected)
                self.assertEqual(len(points[0]), warning.message.count)
                for axis, indices in enumerate(points):
                    np.testing.assert_array_equal(indices, warning.message.indices[axis])
                text = str(warning.message)
                self.assertIn("ERANGE", text)
                self.assertIn("6 of 12 points of shape (4, 3): (1, 0), (1, 1), (1, 2), (3, 0), "
                              "(3, 1), ...", text)
                self.assertEqual(errno.ERANGE, lib.last_errno)
                self.assertEqual((6,), values[warning.message.indices].shape)

                with warnings.catch_warnings():
                    warnings.simplefilter("error", ewmix.RangeWarning)
                    lib.viscosity(t[::2], x1)
                self.assertEqual(0, lib.last_errno)

    def test_many_points_are_counted_and_the_first_few_named(self):
        t = np.where(np.arange(1000) % 7 == 3, 1.0, 300.0)
        for path, lib in libraries():
            with self.subTest(path=path):
                with self.assertWarns(ewmix.RangeWarning) as caught:
                    lib.viscosity(t, 0.5)
                self.assertEqual(143, caught.warning.count)
                self.assertIn("143 of 1000 points of shape (1000,): 3, 10, 17, 24, 31, ...",
                              str(caught.warning))

    def test_a_zero_dimensional_call_warns_too(self):
        for path, lib in libraries():
            with self.subTest(path=path), self.assertWarns(ewmix.RangeWarning) as caught:
                lib.viscosity(np.array(1.0), 0.5)
            self.assertEqual((1, ()), (caught.warning.count, caught.warning.indices))


class PhysicalRange(BitForBit):
    def test_one_warning_with_the_count_and_the_indices(self):
        t = np.array([[300.0], [0.0], [400.0]])
        x1 = np.array([0.25, 0.5, 1.5])
        for path, lib in libraries():
            with self.subTest(path=path):
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always")
                    lib.enthalpy(t, x1)
                caught = [w for w in caught if w.category is ewmix.PhysicalRangeWarning]
                self.assertEqual(1, len(caught))
                # Row 1 (0 K), row 2 (400 K) and column 2 (x1 = 1.5).
                expected = np.nonzero(np.array([[0, 0, 1], [1, 1, 1], [1, 1, 1]]))
                self.assertEqual(7, caught[0].message.count)
                for axis in range(2):
                    np.testing.assert_array_equal(expected[axis], caught[0].message.indices[axis])
                self.assertIn("7 of 9 points of shape (3, 3)", str(caught[0].message))

    def test_the_loops_and_the_per_point_path_flag_the_same_points(self):
        # Every rule, NaN and infinities included, over the whole grid: the
        # array loops' check in C against the package's per-point rules.
        t = np.array(TEMPERATURES)[:, None, None]
        x1 = np.array(FRACTIONS)[None, :, None]
        x2 = np.array(WATER)[None, None, :]
        for prop, call in PROPERTIES.items():
            for water in (x2, None):
                found = []
                for path, lib in libraries():
                    with warnings.catch_warnings(record=True) as caught:
                        warnings.simplefilter("always")
                        call(lib, t, x1, water)
                    caught = [w.message for w in caught
                              if w.category is ewmix.PhysicalRangeWarning]
                    self.assertEqual(1, len(caught))
                    found.append((str(caught[0]), caught[0].count,
                                  [i.tolist() for i in caught[0].indices]))
                with self.subTest(property=prop, water_given=water is not None):
                    self.assertEqual(found[0], found[1])

    def test_memory_follows_the_flagged_points_not_the_shape(self):
        # A broadcast of 10^9 points of which none is evaluated, and one of
        # 10^6 points that all break a rule, more than the loops' first
        # pass has room for.
        values = ewmix.viscosity(np.zeros((0, 1)), np.broadcast_to(0.5, (1, 10 ** 9)))
        self.assertEqual((0, 10 ** 9), values.shape)
        for path, lib in libraries()[:1]:
            with self.assertWarns(ewmix.PhysicalRangeWarning) as caught:
                lib.density(np.full(10 ** 6, 400.0), 0.5)
            self.assertEqual(10 ** 6, caught.warning.count)
            np.testing.assert_array_equal(np.arange(10 ** 6), caught.warning.indices[0])

    def test_a_call_that_stops_for_room_goes_on_where_it_stopped(self):
        # Rows of 1,500 points, two in three flagged, and a strided view:
        # the loops run out of room for flags mid-row, several times, and
        # must give what the per-point path gives, values and flags.
        t = np.array([[300.0], [1.0], [0.0], [400.0], [320.0], [-5.0], [290.0]])
        x1 = np.tile([0.5, 1.5, np.nan], 1000)[::2]
        found = []
        for path, lib in libraries():
            with warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                values = lib.viscosity(t, x1)
            found.append((values, [(str(w.message), w.message.count,
                                    [i.tolist() for i in w.message.indices]) for w in caught]))
        self.assert_same_bits(found[1][0], found[0][0])
        self.assertEqual(found[1][1], found[0][1])
        self.assertEqual(2, len(found[0][1]))  # the rules, and the errno at 1 K and -5 K

    def test_sound_arrays_warn_nothing(self):
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            ewmix.viscosity(np.linspace(283.15, 353.15, 8)[:, None], np.linspace(0.0, 1.0, 11))


class Extension(unittest.TestCase):
    def test_floats_and_lists_never_import_numpy(self):
        # The package is standard library only until an array is passed.
        script = ("import sys, ewmix\n"
                  "ewmix.enthalpy(298.15, 0.5); ewmix.viscosity([1.0, 300.0], 0.5)\n"
                  "print('numpy' in sys.modules)\n")
        output = subprocess.run([sys.executable, "-W", "ignore", "-c", script], check=True,
                                capture_output=True, text=True).stdout
        self.assertEqual("False\n", output)

    def test_without_numpy_an_array_call_says_it_needs_numpy(self):
        script = ("import sys; sys.modules['numpy'] = None\n"
                  "import ewmix; print(ewmix.enthalpy([298.15], 0.5)[0].hex())\n"
                  "ewmix.enthalpy(298.15, 0.5, out=[0.0])\n")
        result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual((1, "%s\n" % ewmix.enthalpy(298.15, 0.5).hex()),
                         (result.returncode, result.stdout))
        self.assertIn('ImportError: enthalpy: an array call needs numpy: '
                      'pip install "ewmix[numpy]"', result.stderr)

    @unittest.skipUnless(os.environ.get("EWMIX_ARRAY_LOOPS"),
                         "this build has no array loops")
    def test_the_build_s_array_loops_are_the_ones_used(self):
        self.assertEqual(os.path.realpath(os.environ["EWMIX_ARRAY_LOOPS"]),
                         os.path.realpath(ewmix.library().array_loops))


if __name__ == "__main__":
    unittest.main()
