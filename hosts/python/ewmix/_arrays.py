"""Property calls on numpy arrays: inputs broadcast as numpy broadcasts them,
one call of the library's routine per point, results in an array.

The loop over the points runs in ewmix._ufuncs, a compiled numpy extension
that calls the routines at the addresses ctypes resolved, so it always calls
the very library the package loaded. Where that extension is missing (a
Python it was not built for, a build without numpy's headers), the same
calls are made from Python through ctypes, one per point: the same values,
slowly. numpy itself is imported only once an array is seen.
"""

import importlib.machinery
import importlib.util
import os
import sys

EXTENSION_NAME = "_ufuncs"


def takes_arrays(values):
    """Whether any of `values` is a numpy array. Without numpy imported by
    anyone, none can be, and numpy is not imported to find that out."""
    numpy = sys.modules.get("numpy")
    return numpy is not None and any(isinstance(v, numpy.ndarray) for v in values)


def find_extension(library_path):
    """The compiled loops: beside this package (installed, or in a wheel);
    else in the build tree of the library that was loaded, whose build puts
    them in <build>/python/ewmix beside <build>/libewmix. None when neither
    is there or loads into this Python, or numpy is not installed (the
    module would fail to load it and print why on stderr)."""
    try:
        if importlib.util.find_spec("numpy") is None:
            return None
    except (ImportError, ValueError):
        return None
    try:
        from . import _ufuncs
        return _ufuncs
    except ImportError:
        pass
    folder = os.path.dirname(library_path)
    if not folder:
        return None
    for suffix in importlib.machinery.EXTENSION_SUFFIXES:
        path = os.path.join(folder, "python", "ewmix", EXTENSION_NAME + suffix)
        if not os.path.isfile(path):
            continue
        name = __package__ + "." + EXTENSION_NAME
        spec = importlib.util.spec_from_file_location(name, path)
        try:
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
        except ImportError:
            return None
        sys.modules[name] = module
        return module
    return None


class ArrayCalls:
    """The array calls of one loaded library: `addresses` maps each
    routine's name to its address, for the compiled loops, and `points` to
    its PointCall, for the per-point path."""

    def __init__(self, library_path, addresses, points, use_extension=True):
        self._addresses = addresses
        self._points = points
        self.extension = find_extension(library_path) if use_extension else None
        self._ufuncs = {}

    def _ufunc(self, routine, water_given):
        key = (routine.name, water_given)
        ufunc = self._ufuncs.get(key)
        if ufunc is None:
            ufunc = self.extension.make_ufunc(routine.function, self._addresses[routine.name],
                                              water_given)
            self._ufuncs[key] = ufunc
        return ufunc

    def evaluate(self, routine, t, x_ethanol, x_water):
        """The property at every point of the broadcast inputs: an array of
        their shape, or a numpy float64 when every input is 0-d; and the
        errno each point left, in an array of that shape, for a routine that
        sets errno (None for the others)."""
        inputs = [0.0 if t is None else t] if routine.takes_t else []
        inputs.append(x_ethanol)
        if x_water is not None:
            inputs.append(x_water)
        if self.extension is not None:
            result = self._ufunc(routine, x_water is not None)(*inputs)
            return result if routine.sets_errno else (result, None)
        return self._per_point(routine, inputs, x_water is not None)

    def _per_point(self, routine, inputs, water_given):
        import numpy
        arrays = [numpy.asarray(v) for v in inputs]
        for array in arrays:
            # The compiled loops take what numpy casts to binary64 safely.
            if not numpy.can_cast(array.dtype, numpy.float64, "safe"):
                raise TypeError("%s: cannot take an array of %s as binary64"
                                % (routine.function, array.dtype))
        points = numpy.broadcast(*arrays)
        values = numpy.empty(points.shape)
        errnos = numpy.zeros(points.shape, dtype=numpy.intc)
        call = self._points[routine.name]
        for i, point in enumerate(points):
            t = point[0] if routine.takes_t else None
            x1 = point[1 if routine.takes_t else 0]
            x2 = point[-1] if water_given else None
            values.flat[i], errnos.flat[i] = call(t, x1, x2)
        if not points.shape:
            values, errnos = values[()], errnos[()]
        return values, errnos if routine.sets_errno else None


def errno_points(errnos, shown=5):
    """Where an errno array is nonzero: (first errno, count, indices as
    numpy.nonzero gives them, text naming the first `shown` points)."""
    import numpy
    errnos = numpy.asarray(errnos)
    if errnos.ndim == 0:
        count = int(errnos != 0)
        return (int(errnos), count, (), "the one point") if count else (0, 0, (), "")
    indices = numpy.nonzero(errnos)
    count = len(indices[0])
    if count == 0:
        return 0, 0, indices, ""
    first = int(errnos[tuple(i[0] for i in indices)])
    points = list(zip(*(i[:shown].tolist() for i in indices)))
    named = ", ".join(str(p[0]) if len(p) == 1 else str(p) for p in points)
    text = "%d of %d points of shape %s: %s%s" % (
        count, errnos.size, errnos.shape, named, ", ..." if count > shown else "")
    return first, count, indices, text
