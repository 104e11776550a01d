"""The property calls: one routine at floats, at sequences of them (a list
back) or at numpy arrays (an array back), with the viscosity's errno turned
into a RangeWarning. They call the loaded routines through PointCall and,
for arrays, through ArrayCalls; nothing here knows a routine by its name."""

import collections.abc
import decimal
import numbers
import warnings

from . import _arrays, _dask, _rules, _units
from ._routines import water_fraction
from ._warnings import RangeWarning, errno_text, stacklevel_outside_package


def _real(value, name):
    """`value` as a float, when it is a real number: anything float() takes
    as one (int, float, Fraction, Decimal, numpy's real scalars). Text,
    bytes, None, mappings and complex numbers raise TypeError naming the
    argument, rather than being read digit by digit or as 0 K."""
    if value is None or isinstance(value, (str, bytes, bytearray, collections.abc.Mapping)) \
            or (isinstance(value, numbers.Complex) and not isinstance(value, numbers.Real)):
        raise TypeError("%s must be a real number or a sequence of them, not %s"
                        % (name, type(value).__name__))
    if isinstance(value, (numbers.Real, decimal.Decimal)):
        return float(value)
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError("%s must be a real number or a sequence of them, not %s"
                        % (name, type(value).__name__)) from None


def _real_or_list(value, name):
    """A float, or a list of floats for a sequence of real numbers."""
    if isinstance(value, collections.abc.Iterable) and not isinstance(
            value, (str, bytes, bytearray, collections.abc.Mapping)):
        return [_real(v, "%s[%d]" % (name, i)) for i, v in enumerate(value)]
    return _real(value, name)


def _broadcast(*values):
    """None when every value is a float (or None); otherwise equal-length
    lists, with floats repeated to the length of the lists."""
    if not any(isinstance(v, list) for v in values):
        return None
    lengths = {len(v) for v in values if isinstance(v, list)}
    if len(lengths) != 1:
        raise ValueError("sequences of inputs must have equal lengths, got %s"
                         % sorted(lengths))
    (n,) = lengths
    return [v if isinstance(v, list) else [v] * n for v in values]


def _point_text(t, x1, x2):
    where = "x = (%r, %r)" % (x1, x2)
    return where if t is None else "T = %r K, %s" % (t, where)


def _rule_warning(routine, points, count, indices, counts, named, shown=5):
    warning = _rules.PhysicalRangeWarning("%s: %d of %s break a rule (%s): %s%s" % (
        routine.function, count, points, "; ".join("%s: %d" % c for c in counts),
        ", ".join(named[:shown]), ", ..." if count > shown else ""))
    warning.count = count
    warning.indices = indices
    warnings.warn(warning, stacklevel=stacklevel_outside_package())


def _warn_list(routine, ts, x1s, x2s, basis):
    """One warning for the points of a list call that break a rule: T in
    K, the fractions as given."""
    broken = []
    counts = {}
    for i, (x1, x2) in enumerate(zip(x1s, x2s)):
        x2 = water_fraction(x1, x2)
        rules = _rules.broken(None if ts is None else ts[i], x1, x2, basis)
        if rules:
            broken.append(i)
            for rule in rules:
                counts[rule] = counts.get(rule, 0) + 1
    if broken:
        _rule_warning(routine, "%d points" % len(x1s), len(broken), (broken,),
                      list(counts.items()), [str(i) for i in broken])


def _warn_arrays(routine, flags, basis):
    """One warning for the points of an array call that break a rule: T in
    K, the fractions as given."""
    import numpy
    count = len(flags.rule_points)
    if not count:
        return
    indices, named = _arrays.point_names(numpy, flags.shape, flags.rule_points)
    size = int(numpy.prod(flags.shape, dtype=numpy.int64))
    _rule_warning(routine, "%d points of shape %s" % (size, flags.shape), count, indices,
                  [(_rules.summary(rule, basis), n) for rule, n in flags.rule_counts.items()],
                  named)


class PropertyCalls:
    """The property calls of the library loaded from `library_path`.
    `points` maps each routine's name to its PointCall, `addresses` to its
    address; the ArrayCalls over them are made on the first array call
    (`compiled_loops` False: one ctypes call per point). `record` is the
    ErrnoRecord the viscosity's errno is kept in; `molar_masses` gives the
    library's (MW ethanol, MW water), with which mass fractions become mole
    fractions."""

    def __init__(self, library_path, points, addresses, compiled_loops, record, molar_masses):
        self._library_path = library_path
        self._points = points
        self._addresses = addresses
        self._compiled_loops = compiled_loops
        self._arrays = None
        self._errno = record
        self._molar_masses = molar_masses

    def arrays(self):
        if self._arrays is None:
            self._arrays = _arrays.ArrayCalls(self._library_path, self._addresses, self._points,
                                              self._compiled_loops)
        return self._arrays

    def at(self, routine, t, x_ethanol, x_water, t_unit="K", basis="mole", out=None):
        """`routine` at the given point or points: T in `t_unit`, the
        fractions on `basis` (_units); numpy arrays into `out` when given.
        The rules are checked with T in K and the fractions as given, as
        ewmix-props checks them."""
        celsius, mass = _units.read(t_unit, basis)
        if _dask.takes_dask_arrays((t, x_ethanol, x_water)):
            if out is not None:
                raise TypeError("%s: out is for numpy arrays, not dask arrays" % routine.function)
            t_k, x1, x2 = self._kelvin_and_moles(routine, celsius, mass, t, x_ethanol, x_water)
            return _dask.blockwise(self._library_path, routine, t_k, x1, x2)
        if out is not None or _arrays.takes_arrays((t, x_ethanol, x_water)):
            _arrays.need_numpy(routine)
            import numpy
            if routine.takes_t:
                t = _arrays.binary64(numpy, t, routine)
            x_ethanol = _arrays.binary64(numpy, x_ethanol, routine)
            if x_water is not None:
                x_water = _arrays.binary64(numpy, x_water, routine)
            t_k, x1, x2 = self._kelvin_and_moles(routine, celsius, mass, t, x_ethanol, x_water)
            # On the mass basis the rules see the mass fractions, which the
            # routine does not.
            checked = (t_k, x_ethanol, x_water) if mass else None
            values, flags = self.arrays().evaluate(routine, t_k, x1, x2, out, checked)
            if routine.sets_errno:
                self._note_array_errno(flags)
            _warn_arrays(routine, flags, basis)
            return values
        t = _real_or_list(t, "t") if routine.takes_t else None
        x_ethanol = _real_or_list(x_ethanol, "x_ethanol")
        if x_water is not None:
            x_water = _real_or_list(x_water, "x_water")
        points = _broadcast(t, x_ethanol, x_water)
        if points is None:
            t_k = _units.kelvin(t) if celsius and t is not None else t
            x2 = water_fraction(x_ethanol, x_water)
            x1m, x2m = (_units.mole_fractions(x_ethanol, x2, self._molar_masses()) if mass
                        else (x_ethanol, x_water))
            value = self._at_point(routine, t_k, x1m, x2m)
            rules = _rules.broken_ids(t_k, x_ethanol, x2)
            if rules:
                warning = _rules.PhysicalRangeWarning("%s: %s" % (routine.function, "; ".join(
                    _rules.message(rule, t_k, x_ethanol, x2, basis) for rule in rules)))
                warning.rules = rules
                warnings.warn(warning, stacklevel=stacklevel_outside_package())
            return value
        ts, x1s, x2s = points
        if celsius and routine.takes_t:
            ts = _units.kelvin(ts)
        if mass:
            masses = self._molar_masses()
            pairs = [_units.mole_fractions(w1, water_fraction(w1, w2), masses)
                     for w1, w2 in zip(x1s, x2s)]
            values = [self._at_point(routine, t_k, *pair) for t_k, pair in zip(ts, pairs)]
        else:
            values = [self._at_point(routine, *p) for p in zip(ts, x1s, x2s)]
        _warn_list(routine, ts if routine.takes_t else None, x1s, x2s, basis)
        return values

    def _kelvin_and_moles(self, routine, celsius, mass, t, x_ethanol, x_water):
        """T in K and the mole fractions of an array call (numpy or dask
        arrays, elementwise); x_water None where it is 1 - x_ethanol."""
        t_k = _units.kelvin(t) if celsius and routine.takes_t else t
        if not mass:
            return t_k, x_ethanol, x_water
        x1, x2 = _units.mole_fractions(x_ethanol, water_fraction(x_ethanol, x_water),
                                       self._molar_masses())
        return t_k, x1, x2

    def _at_point(self, routine, t, x1, x2):
        value, number = self._points[routine.name](t, x1, x2)
        if routine.sets_errno:
            self._errno.number = number
            if number != 0:
                x1 = float(x1)
                x2 = float(water_fraction(x1, x2))
                t = 0.0 if t is None else float(t)
                warnings.warn(RangeWarning("%s at T = %r K, x = (%r, %r) set errno %s" % (
                    routine.function, t, x1, x2, errno_text(number))),
                    stacklevel=stacklevel_outside_package())
        return value

    def _note_array_errno(self, flags):
        import numpy
        self._errno.number = flags.first_errno
        count = len(flags.errno_points)
        if count:
            indices, named = _arrays.point_names(numpy, flags.shape, flags.errno_points)
            size = int(numpy.prod(flags.shape, dtype=numpy.int64))
            named = ", ".join(named) + (", ..." if count > len(named) else "")
            where = named if not flags.shape else "%d of %d points of shape %s: %s" % (
                count, size, flags.shape, named)
            warning = RangeWarning("viscosity set errno %s at %s"
                                   % (errno_text(flags.first_errno), where))
            warning.indices = indices
            warning.count = count
            warnings.warn(warning, stacklevel=stacklevel_outside_package())
