"""dask arrays through the property functions: a lazy dask array, each
block the numpy call, and so every point the numpy call's bits, whether the
blocks are computed by dask's threads or by the worker processes of a
dask.distributed cluster."""

import unittest
import warnings

import numpy as np

import ewmix

try:
    import dask.array as da
    from dask.distributed import Client, LocalCluster
except ImportError:  # Debian's python3-dask and python3-distributed
    da = None

PROPERTIES = {
    "mean_molar_mass": lambda t, x1, x2=None: ewmix.mean_molar_mass(x1, x2),
    "density": ewmix.density,
    "enthalpy": ewmix.enthalpy,
    "viscosity": ewmix.viscosity,
}


def same_bits(a, b):
    a, b = np.asarray(a), np.asarray(b)
    return a.shape == b.shape and a.dtype == b.dtype and np.array_equal(
        a.view(np.uint64), b.view(np.uint64))


@unittest.skipIf(da is None, "no dask (Debian's python3-dask, python3-distributed)")
class Dask(unittest.TestCase):
    def setUp(self):
        catcher = warnings.catch_warnings()
        catcher.__enter__()
        self.addCleanup(catcher.__exit__)
        warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
        warnings.simplefilter("ignore", ewmix.RangeWarning)

    def test_blocks_broadcast_and_give_the_numpy_bits(self):
        # T a chunked column, x1 a chunked row, x2 a numpy row: chunks of
        # unequal sizes and a broadcast across them.
        t = np.linspace(1.0, 400.0, 9)[:, None]
        x1 = np.linspace(-0.5, 1.5, 13)
        x2 = np.linspace(0.0, 1.0, 13)
        for name, call in PROPERTIES.items():
            for water in (None, x2):
                with self.subTest(property=name, water_given=water is not None):
                    lazy = call(da.from_array(t, chunks=(4, 1)), da.from_array(x1, chunks=5),
                                water)
                    self.assertIsInstance(lazy, da.Array)
                    self.assertTrue(same_bits(call(t, x1, water), lazy.compute()))

    def test_a_million_points_over_worker_processes(self):
        t = np.linspace(283.15, 353.15, 10 ** 6)
        x1 = np.linspace(0.0, 1.0, 10 ** 6)[::-1].copy()
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None) as cluster, \
                Client(cluster):
            for name, call in PROPERTIES.items():
                with self.subTest(property=name):
                    lazy = call(da.from_array(t, chunks=125000), da.from_array(x1, chunks=125000))
                    self.assertTrue(same_bits(call(t, x1), lazy.compute()))


if __name__ == "__main__":
    unittest.main()
