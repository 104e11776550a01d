"""Property calls on dask arrays: a lazy dask array of the broadcast shape,
each of its blocks the numpy array call on the inputs' blocks, so that a
large evaluation spreads over a machine's cores or a cluster's workers
(dask.distributed) and gives the numpy call's bits.

The warnings of a block are raised where the block is computed: in the
calling process with dask's threads, in the workers with a distributed
cluster (whose logs show them). dask is imported only once one of its
arrays is seen.
"""

import sys


def takes_dask_arrays(values):
    """Whether any of `values` is a dask array; dask is not imported to find
    that out."""
    dask_array = sys.modules.get("dask.array")
    return dask_array is not None and any(isinstance(v, dask_array.Array) for v in values)


class _BlockCall:
    """f(*blocks) -> the block's results: the numpy array call of the
    package's function in whatever process computes the block. Picklable,
    for worker processes, which find the package and its library as any
    process does (the same EWMIX_LIBRARY, if set, as they inherit it)."""

    def __init__(self, function, takes_t, water_given):
        self.function = function
        self.takes_t = takes_t
        self.water_given = water_given

    def __call__(self, *blocks):
        import numpy

        import ewmix
        blocks = list(blocks)
        t = blocks.pop(0) if self.takes_t else None
        x1 = blocks.pop(0)
        x2 = blocks.pop(0) if self.water_given else None
        arguments = [numpy.asarray(x1), None if x2 is None else numpy.asarray(x2)]
        if self.takes_t:
            arguments.insert(0, numpy.asarray(t))
        result = getattr(ewmix, self.function)(*arguments)
        return numpy.asarray(result, dtype=numpy.float64)


def blockwise(routine, t, x_ethanol, x_water):
    """The dask array of `routine` over the broadcast inputs."""
    import dask.array
    import numpy

    inputs = ([t] if routine.takes_t else []) + [x_ethanol] + ([] if x_water is None
                                                               else [x_water])
    inputs = [v if isinstance(v, dask.array.Array) else numpy.asarray(v) for v in inputs]
    function = _BlockCall(routine.function, routine.takes_t, x_water is not None)
    return dask.array.map_blocks(function, *dask.array.broadcast_arrays(*inputs),
                                 dtype=numpy.float64)
