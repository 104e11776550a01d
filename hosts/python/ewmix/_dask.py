"""Property calls on dask arrays: a lazy dask array of the broadcast shape,
each of its blocks the numpy array call on the inputs' blocks, so that a
large evaluation spreads over a machine's cores or a cluster's workers
(dask.distributed) and gives the numpy call's bits.

A block is computed by the array loops of the library the caller's package
loaded, found by its path in whatever process computes it: dask's threads
share the caller's, a worker process loads the same file once. The blocks
raise no warning (a worker's would reach only its log): the input rules and
the viscosity's errno are for a numpy call to report. dask is imported only
once one of its arrays is seen.
"""

import sys
import threading

from . import _arrays, _loader, _points, _routines


def takes_dask_arrays(values):
    """Whether any of `values` is a dask array; dask is not imported to find
    that out."""
    dask_array = sys.modules.get("dask.array")
    return dask_array is not None and any(isinstance(v, dask_array.Array) for v in values)


_loaded = {}
_loaded_lock = threading.Lock()


def _array_calls(library_path):
    """The ArrayCalls of the library at `library_path` in this process,
    made on first use."""
    with _loaded_lock:
        calls = _loaded.get(library_path)
        if calls is None:
            loaded = _loader.load(library_path)
            points = {r.name: _points.PointCall(r, loaded.functions[r.name])
                      for r in _routines.POINT_ROUTINES}
            addresses = {name: _loader.address_of(loaded.functions[name])
                         for name in _routines.ROUTINE_NAMES}
            calls = _arrays.ArrayCalls(loaded.path, addresses, points)
            _loaded[library_path] = calls
        return calls


class _BlockCall:
    """f(*blocks) -> the block's results: the numpy array call of the
    routine `name`. Picklable, for worker processes."""

    def __init__(self, library_path, name, water_given):
        self.library_path = library_path
        self.name = name
        self.water_given = water_given

    def __call__(self, *blocks):
        routine = _routines.BY_NAME[self.name]
        blocks = list(blocks)
        t = blocks.pop(0) if routine.takes_t else None
        x1 = blocks.pop(0)
        x2 = blocks.pop(0) if self.water_given else None
        values, _ = _array_calls(self.library_path).evaluate(routine, t, x1, x2)
        return values


def blockwise(library_path, routine, t, x_ethanol, x_water):
    """The dask array of `routine` over the broadcast inputs, its blocks
    computed with the library at `library_path`."""
    import dask.array
    import numpy

    inputs = ([t] if routine.takes_t else []) + [x_ethanol] + ([] if x_water is None
                                                               else [x_water])
    inputs = [v if isinstance(v, dask.array.Array) else numpy.asarray(v) for v in inputs]
    function = _BlockCall(library_path, routine.name, x_water is not None)
    return dask.array.map_blocks(function, *dask.array.broadcast_arrays(*inputs),
                                 dtype=numpy.float64)
