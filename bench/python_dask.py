"""The viscosity over many points, in one numpy call and spread over the
worker processes of a dask.distributed cluster on this machine: seconds,
fastest of several runs, and the speedup.

  EWMIX_LIBRARY=build/default/libewmix.so.1 PYTHONPATH=hosts/python \\
      /usr/bin/python3 bench/python_dask.py [--points N] [--workers 4]

The inputs are made where they are used (numpy's linspace in the one
process, dask's in the workers) and the results summed there, so that what
is timed is the evaluation and not the moving of arrays between processes.
Both sums are the same binary64 number only where the blocks add up in the
same order; the test suite checks the values themselves (test_dask).
"""

import argparse
import time
import warnings

import dask.array as da
import numpy as np
from dask.distributed import Client, LocalCluster

import ewmix


def fastest(call, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        call()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None or elapsed < best else best
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--points", type=int, default=40_000_000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--chunks", type=int, default=16)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
    n, chunk = args.points, -(-args.points // args.chunks)

    def with_numpy():
        t = np.linspace(283.15, 353.15, n)
        x1 = np.linspace(0.0, 1.0, n)
        return float(ewmix.viscosity(t, x1).sum())

    with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                      host="127.0.0.1", dashboard_address=None) as cluster, Client(cluster):
        def with_dask():
            t = da.linspace(283.15, 353.15, n, chunks=chunk)
            x1 = da.linspace(0.0, 1.0, n, chunks=chunk)
            return float(ewmix.viscosity(t, x1).sum().compute())

        with_dask()  # the workers import ewmix and load the library once
        one = fastest(with_numpy, args.runs)
        spread = fastest(with_dask, args.runs)
    print("viscosity, %d points: numpy %.3f s (%.1f ns/point), dask on %d worker processes "
          "%.3f s: %.2fx" % (n, one, one / n * 1e9, args.workers, spread, one / spread))


if __name__ == "__main__":
    main()
