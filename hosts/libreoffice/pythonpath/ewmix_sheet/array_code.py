"""The extension's array module, for the array formulas.

lib/<system>-<machine>/libewmix_calc_arrays.so (ewmix_calc_arrays.dll on
Windows) is the extension's own native file, beside the library it carries
(or alone, where the extension uses the installed library): the library's
array code, which computes a block of 256 points at a time in the lanes of
the processor's registers with the caller's floating-point environment
checked once per block, the same bits as the library's routine at each
point. Each argument goes to it as one flat buffer of the cells' values;
it expands them against one another and puts every point into the form the
routines take as functions.py does for a single cell. Where the extension
has no module for this system, the array formulas are computed one point
at a time with the library's routines."""

import ctypes
import os
import sys
from array import array

from . import library as _library

if sys.platform.startswith("win"):
    _FILE = "ewmix_calc_arrays.dll"
elif sys.platform == "darwin":
    _FILE = "libewmix_calc_arrays.dylib"
else:
    _FILE = "libewmix_calc_arrays.so"

# The property numbers of ewmix_calc_table, by the routine each stands for.
_PROPERTIES = {"SU55IF_PULAVMOLW": 1, "SU55IF_PULDMASS": 2, "SU55IF_PULENTH": 3,
               "SU55IF_PULVISC": 4}


class _Cells(ctypes.Structure):
    """One argument of the table: cell (row, column) is
    values[row * row_stride + column * column_stride]."""
    _fields_ = [("values", ctypes.c_void_p), ("row_stride", ctypes.c_int64),
                ("column_stride", ctypes.c_int64)]


def _cells(matrix):
    """A Matrix as the module reads it, with its buffer, which must outlive
    the call; a dimension of one is repeated (stride 0), as Matrix.at does."""
    if matrix is None:
        return _Cells(None, 0, 0), None
    values = matrix.values if isinstance(matrix.values, array) else array("d", matrix.values)
    return _Cells(values.buffer_info()[0], matrix.columns if matrix.rows > 1 else 0,
                  1 if matrix.columns > 1 else 0), values


class ArrayCode:
    """ewmix_calc_table of one loaded module."""

    def __init__(self, path):
        self.path = path
        table = ctypes.CDLL(path).ewmix_calc_table
        cells = ctypes.POINTER(_Cells)
        double = ctypes.POINTER(ctypes.c_double)
        table.argtypes = [ctypes.c_int, ctypes.c_int64, ctypes.c_int64, cells, cells, cells,
                          double, double, ctypes.c_void_p]
        table.restype = ctypes.c_int
        self._table = table

    def table(self, routine_name, rows, columns, t, x_ethanol, x_water, t_offset, molar_masses):
        """The routine's result at each point of a rows x columns table, row
        by row, as an array('d'). t, x_ethanol and x_water are Matrix values
        (t None for the composition's properties, x_water None for
        1 - x(ethanol)); t_offset, when not None, is added to each T;
        molar_masses, when not None, make the fractions mass fractions."""
        result = array("d", bytes(8 * rows * columns))
        arguments = [_cells(t), _cells(x_ethanol), _cells(x_water)]
        offset = ctypes.c_double(t_offset) if t_offset is not None else None
        masses = (ctypes.c_double * 2)(*molar_masses) if molar_masses is not None else None
        done = self._table(_PROPERTIES[routine_name], rows, columns,
                           *(ctypes.byref(cells) for cells, _ in arguments),
                           ctypes.byref(offset) if offset is not None else None, masses,
                           result.buffer_info()[0])
        if done != 0:
            raise RuntimeError("%s refused a table of %d x %d points" % (self.path, rows, columns))
        return result


def bundled_path():
    return os.path.join(os.path.dirname(_library.bundled_path()), _FILE)


_loaded = []


def bundled():
    """The module the extension carries for this system, loaded on first use
    and kept for the process; None where it has none that loads."""
    if not _loaded:
        try:
            _loaded.append(ArrayCode(bundled_path()))
        except (OSError, AttributeError):
            _loaded.append(None)
    return _loaded[0]
