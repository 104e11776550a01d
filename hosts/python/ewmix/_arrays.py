"""Property calls on numpy arrays: inputs broadcast as numpy broadcasts them,
one call of the library's routine per point, results in an array.

The points are evaluated by the package's array loops (libewmix_loops.so,
ewmix_loops.dll beside this file): plain C over the arrays' buffers and
strides, called once per array call through ctypes, with the routine the
package loaded, so that it calls the very library the per-point calls use.
Being no Python extension, it serves every CPython and numpy. The same pass
checks the input rules and the errno of each point and returns only the
points that break one: what a call keeps is in proportion to its warnings,
never to its shape. Where the loops are missing (a source tree without a
build of them), the same calls are made from Python through ctypes, one per
point: the same values, slowly. numpy itself is imported only once an array
is seen.
"""

import ctypes
import os
import sys

from . import _loader, _rules
from ._routines import water_fraction

if sys.platform.startswith("win"):
    LOOPS_FILE = "ewmix_loops.dll"
elif sys.platform == "darwin":
    LOOPS_FILE = "libewmix_loops.dylib"
else:
    LOOPS_FILE = "libewmix_loops.so"

# The rules, by their ids, in the order of the loops' flag bits.
RULE_BITS = _rules.RULE_IDS
# Room for the flags of the points that break a rule or set errno: the
# loops stop when it is full, and go on with more. The first room is small,
# each next one twice the last, up to a bound.
FIRST_CAPACITY = 1024
LARGEST_CAPACITY = 1 << 20


def takes_arrays(values):
    """Whether any of `values` is a numpy array. Without numpy imported by
    anyone, none can be, and numpy is not imported to find that out."""
    numpy = sys.modules.get("numpy")
    return numpy is not None and any(isinstance(v, numpy.ndarray) for v in values)


def apart_from(numpy, arrays, out):
    """`arrays`, each that may share memory with `out` replaced by a copy."""
    return [a.copy() if numpy.may_share_memory(a, out) else a for a in arrays]


def need_numpy(routine):
    """Raises ImportError, naming the extra that brings numpy, where numpy
    cannot be imported."""
    try:
        import numpy  # noqa: F401
    except ImportError:
        raise ImportError('%s: an array call needs numpy: pip install "ewmix[numpy]"'
                          % routine.function) from None


class _Rules(ctypes.Structure):
    _fields_ = [("t_at_or_below", ctypes.c_double), ("t_low", ctypes.c_double),
                ("t_high", ctypes.c_double), ("fraction_low", ctypes.c_double),
                ("fraction_high", ctypes.c_double), ("sum_tolerance", ctypes.c_double)]


_INT64_P = ctypes.POINTER(ctypes.c_int64)


class _Counts(ctypes.Structure):
    _fields_ = [("rules", ctypes.c_int64 * len(_rules.RULE_IDS)), ("errors", ctypes.c_int64)]


class _Call(ctypes.Structure):
    _fields_ = [("routine", ctypes.c_void_p), ("takes_t", ctypes.c_int32),
                ("sets_errno", ctypes.c_int32), ("ndim", ctypes.c_int32),
                ("property", ctypes.c_int32), ("shape", _INT64_P),
                ("t", ctypes.c_void_p), ("t_strides", _INT64_P),
                ("x1", ctypes.c_void_p), ("x1_strides", _INT64_P),
                ("x2", ctypes.c_void_p), ("x2_strides", _INT64_P),
                ("out", ctypes.c_void_p), ("out_strides", _INT64_P),
                ("rules", ctypes.POINTER(_Rules)), ("counts", ctypes.POINTER(_Counts))]


class _Flag(ctypes.Structure):
    _fields_ = [("index", ctypes.c_int64), ("rules", ctypes.c_int32), ("error", ctypes.c_int32)]


_RULES = _Rules(_rules.T_NOT_ABOVE, _rules.T_LOW, _rules.T_HIGH, _rules.FRACTION_LOW,
                _rules.FRACTION_HIGH, _rules.SUM_TOLERANCE)


# The array code's properties (EWMIX_LOOPS_PROPERTY_* of _array_loops.h).
_ARRAY_CODE_PROPERTIES = {"mean_molar_mass": 1, "density": 2, "enthalpy": 3, "viscosity": 4}


def find_loops(library_path):
    """The array loops' file: beside this package (installed, or in a
    wheel); else in the build tree of the library that was loaded, whose
    build puts them in <build>/python/ewmix beside <build>/libewmix. None
    when neither is there."""
    places = [os.path.join(os.path.dirname(os.path.abspath(__file__)), LOOPS_FILE)]
    folder = os.path.dirname(library_path)
    if folder:
        # A copy for a higher x86-64 level lives in glibc-hwcaps/<level>/ of
        # an installed tree, in <level>/ of a build tree.
        if os.path.basename(os.path.dirname(folder)) == "glibc-hwcaps":
            folder = os.path.dirname(os.path.dirname(folder))
        elif os.path.basename(folder) in _loader.HWCAPS_LEVELS:
            folder = os.path.dirname(folder)
        places.append(os.path.join(folder, "python", "ewmix", LOOPS_FILE))
    for place in places:
        if os.path.isfile(place):
            return place
    return None


def load_loops(library_path):
    """The array loops as a ctypes function, and their file; (None, None)
    where there are none or they do not load into this process."""
    path = find_loops(library_path)
    if path is None:
        return None, None
    try:
        evaluate = ctypes.CDLL(path).ewmix_loops_evaluate
    except (OSError, AttributeError):
        return None, None
    evaluate.argtypes = [ctypes.POINTER(_Call), ctypes.POINTER(ctypes.c_int64),
                         ctypes.POINTER(_Flag), ctypes.c_int64]
    evaluate.restype = ctypes.c_int64
    return evaluate, path


class Flags:
    """What an array call found beside its values: the broadcast `shape`,
    how many points broke each rule (`rule_counts`, {rule id: count} in the
    rules' order, only those some point broke), the flat indices (C order)
    of the points that broke any rule (`rule_points`) and of those that set
    errno (`errno_points`), and the first errno set (`first_errno`)."""

    def __init__(self, shape, rule_counts, rule_points, errno_points, first_errno):
        self.shape = shape
        self.rule_counts = rule_counts
        self.rule_points = rule_points
        self.errno_points = errno_points
        self.first_errno = first_errno


def _flags_of(numpy, shape, records, rule_counts=None, errors=None):
    """Flags from the records of the flagged points, each (index, rules,
    errno); `rule_counts` (per rule bit) and `errors` (how many set errno),
    where the loops counted them, spare passes over the records."""
    index, rules, error = records["index"], records["rules"], records["error"]
    if rule_counts is None:
        rule_counts = [int(numpy.count_nonzero(rules & (1 << bit)))
                       for bit in range(len(RULE_BITS))]
        errors = int(numpy.count_nonzero(error))
    counts = {RULE_BITS[bit]: count for bit, count in enumerate(rule_counts) if count}
    # A record is there for a broken rule or an errno: where every one is
    # for the same reason, all of them are that reason's points.
    if not errors:
        rule_points, errno_points, first_errno = index, index[:0], 0
    else:
        if errors == len(index):
            errno_points, first_errno = index, int(error[0])
        else:
            set_errno = error != 0
            errno_points, first_errno = index[set_errno], int(error[numpy.argmax(set_errno)])
        rule_points = index[rules != 0] if counts else index[:0]
    return Flags(shape, counts, rule_points, errno_points, first_errno)


# A flag as the loops write it (ewmix_loops_flag), in the machine's order.
_RECORD = [("index", "=i8"), ("rules", "=i4"), ("error", "=i4")]


class ArrayCalls:
    """The array calls of one loaded library: `addresses` maps each
    routine's name to its address, for the array loops, and `points` to its
    PointCall, for the per-point path."""

    def __init__(self, library_path, addresses, points, use_loops=True):
        self._addresses = addresses
        self._points = points
        self.loops, self.loops_path = load_loops(library_path) if use_loops else (None, None)

    def evaluate(self, routine, t, x_ethanol, x_water, out=None, checked=None):
        """The property at every point of the broadcast inputs: an array of
        their shape (`out`, when given, which they must broadcast to), or a
        numpy float64 when every input is 0-d and no `out` is given; and the
        Flags of the call. The input rules are checked on the inputs, or on
        `checked`, (t, x_ethanol, x_water) of the same shapes, where they
        are other values (the mass fractions of which x are the moles)."""
        import numpy
        inputs = self._inputs(numpy, routine, t, x_ethanol, x_water)
        shape = numpy.broadcast(*inputs).shape
        target = None
        if out is not None:
            if not isinstance(out, numpy.ndarray):
                raise TypeError("%s: out must be a numpy array, not %s"
                                % (routine.function, type(out).__name__))
            if numpy.broadcast(*(inputs + [out])).shape != out.shape:
                raise ValueError("%s: the inputs of shape %s do not broadcast to out's shape %s"
                                 % (routine.function, shape, out.shape))
            if not out.flags.writeable:
                raise ValueError("%s: out is read-only" % routine.function)
            if not numpy.can_cast(numpy.float64, out.dtype, "same_kind"):
                raise TypeError("%s: cannot write binary64 results into an array of %s"
                                % (routine.function, out.dtype))
            shape = out.shape
            if out.dtype == numpy.dtype(numpy.float64):
                target = out
        if target is None:
            target = numpy.empty(shape)
        else:
            # Results written over an input's memory are those of a fresh
            # array, as a numpy ufunc's are: the loops go block by block, so
            # a view of an input shifted against `out` would read results of
            # earlier blocks. Such an input is read from a copy.
            inputs = apart_from(numpy, inputs, out)
        inputs = [numpy.broadcast_to(a, shape) for a in inputs]
        run = self._in_loops if self.loops is not None else self._per_point
        if checked is None:
            flags = run(numpy, routine, inputs, target, evaluate=True, rules=True)
        else:
            rule_inputs = self._inputs(numpy, routine, *checked)
            if target is out:
                rule_inputs = apart_from(numpy, rule_inputs, out)
            rule_inputs = [numpy.broadcast_to(a, shape) for a in rule_inputs]
            flags = run(numpy, routine, inputs, target, evaluate=True, rules=False)
            rule_flags = run(numpy, routine, rule_inputs, target, evaluate=False, rules=True)
            flags.rule_counts = rule_flags.rule_counts
            flags.rule_points = rule_flags.rule_points
        if out is not None:
            if target is not out:
                numpy.copyto(out, target, casting="same_kind")
            return out, flags
        return (target[()] if not shape else target), flags

    @staticmethod
    def _inputs(numpy, routine, t, x_ethanol, x_water):
        inputs = [binary64(numpy, 0.0 if t is None else t, routine)] if routine.takes_t else []
        inputs.append(binary64(numpy, x_ethanol, routine))
        if x_water is not None:
            inputs.append(binary64(numpy, x_water, routine))
        return inputs

    def _in_loops(self, numpy, routine, inputs, target, evaluate, rules):
        """One pass of the loops: the values into `target` (`evaluate`), the
        rules checked (`rules`); errno is noted where the values are."""
        shape = target.shape
        if target.size == 0:
            return Flags(shape, {}, numpy.zeros(0, numpy.int64), numpy.zeros(0, numpy.int64), 0)
        ndim = len(shape)

        def int64s(values):
            return (ctypes.c_int64 * max(ndim, 1))(*values)

        keep = []  # what the call's pointers point into, alive until it returns

        def operand(array):
            strides = int64s(array.strides)
            keep.append(strides)
            return array.ctypes.data, strides

        call = _Call()
        # No routine: the rules are checked and nothing is evaluated.
        call.routine = self._addresses[routine.name] if evaluate else None
        call.takes_t = int(routine.takes_t)
        call.sets_errno = int(routine.sets_errno and evaluate)
        call.ndim = ndim
        # The loops compute these four with the array code linked into them.
        call.property = _ARRAY_CODE_PROPERTIES.get(routine.function, 0)
        dims = int64s(shape)
        call.shape = dims
        operands = list(inputs)
        if routine.takes_t:
            call.t, call.t_strides = operand(operands.pop(0))
        call.x1, call.x1_strides = operand(operands.pop(0))
        if operands:
            call.x2, call.x2_strides = operand(operands.pop(0))
        call.out, call.out_strides = operand(target)
        call.rules = ctypes.pointer(_RULES) if rules else None
        counts = _Counts()
        call.counts = ctypes.pointer(counts)
        position = ctypes.c_int64(0)
        capacity = FIRST_CAPACITY
        found = []
        while position.value < target.size:
            # Each flag's 16 bytes as two int64s: the room's pieces join by
            # plain copies, where numpy copies records field by field.
            room = numpy.empty((capacity, 2), dtype=numpy.int64)
            flagged = self.loops(ctypes.byref(call), ctypes.byref(position),
                                 room.ctypes.data_as(ctypes.POINTER(_Flag)), capacity)
            if flagged < 0:
                raise ValueError("%s: more dimensions than the loops take (%d)"
                                 % (routine.function, ndim))
            found.append(room[:flagged])
            capacity = min(2 * capacity, LARGEST_CAPACITY)
        words = found[0] if len(found) == 1 else numpy.concatenate(found)
        records = words.reshape(-1).view(_RECORD)
        return _flags_of(numpy, shape, records, list(counts.rules), counts.errors)

    def _per_point(self, numpy, routine, inputs, target, evaluate, rules):
        """The same pass through ctypes, one call per point."""
        call = self._points[routine.name]
        water_given = len(inputs) == (3 if routine.takes_t else 2)
        records = []
        flat = target.reshape(-1) if target.flags.c_contiguous else None
        # Every input has the broadcast shape: their flat iterators go
        # through the points together, in C order.
        for i, point in enumerate(zip(*(a.flat for a in inputs))):
            point = [float(v) for v in point]
            t = point[0] if routine.takes_t else None
            x1 = point[1 if routine.takes_t else 0]
            x2 = point[-1] if water_given else None
            number = 0
            if evaluate:
                value, number = call(t, x1, x2)
                if flat is not None:
                    flat[i] = value
                else:
                    target[numpy.unravel_index(i, target.shape)] = value
            bits = 0
            if rules:
                broken = _rules.broken_ids(t, x1, water_fraction(x1, x2))
                bits = sum(1 << RULE_BITS.index(r) for r in broken)
            if bits or number:
                records.append((i, bits, number))
        return _flags_of(numpy, target.shape, numpy.array(records, dtype=_RECORD))


def binary64(numpy, value, routine):
    """An input as a native binary64 array: dtypes numpy casts to float64
    safely (integers, booleans, float16, float32, other byte orders) are
    converted, others raise TypeError."""
    array = numpy.asarray(value)
    if not numpy.can_cast(array.dtype, numpy.float64, "safe"):
        raise TypeError("%s: cannot take an array of %s as binary64"
                        % (routine.function, array.dtype))
    if array.dtype != numpy.dtype(numpy.float64):
        array = array.astype(numpy.float64)
    return array


def point_names(numpy, shape, flat, shown=5):
    """The points at flat indices `flat` of `shape` as numpy.nonzero's
    tuple gives them, and the first `shown` of them named."""
    if not shape:
        return (), ["the one point"]
    # Along one axis the flat indices are the indices (numpy.unravel_index
    # would give the same, slowly).
    indices = (flat.astype(numpy.intp),) if len(shape) == 1 else numpy.unravel_index(flat, shape)
    points = list(zip(*(i[:shown].tolist() for i in indices)))
    return indices, [str(p[0]) if len(p) == 1 else str(p) for p in points]
