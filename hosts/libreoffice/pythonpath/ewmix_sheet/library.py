"""The ewmix library, loaded with ctypes and called one point at a time.

The extension carries a copy of the library for the system it was built
for in lib/<system>-<machine>/ (lib/linux-x86_64/libewmix.so.1,
lib/windows-x86_64/ewmix.dll, ...). Where it has none for this system, the
library installed on the machine is taken, by the name the system's loader
knows it by (Debian's libewmix1, or ewmix.dll on the PATH)."""

import ctypes
import os
import platform
import struct
import sys

_EXTENSION_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               "..", ".."))

if sys.platform.startswith("win"):
    _SYSTEM, _FILE = "windows", "ewmix.dll"
elif sys.platform == "darwin":
    _SYSTEM, _FILE = "macos", "libewmix.1.dylib"
else:
    _SYSTEM, _FILE = sys.platform.rstrip("0123456789"), "libewmix.so.1"


def platform_tag():
    """<system>-<machine> of this LibreOffice process: its own pointer size
    decides between the 32- and 64-bit x86 libraries, whatever the system
    underneath runs."""
    machine = platform.machine().lower()
    if machine in ("amd64", "x86_64", "x64", "i386", "i686", "x86"):
        machine = "x86_64" if struct.calcsize("P") == 8 else "x86"
    elif machine in ("arm64", "aarch64"):
        machine = "aarch64"
    return "%s-%s" % (_SYSTEM, machine)


def bundled_path():
    return os.path.join(_EXTENSION_DIR, "lib", platform_tag(), _FILE)


_POINTER_DOUBLE = ctypes.POINTER(ctypes.c_double)
_POINTER_INT64 = ctypes.POINTER(ctypes.c_int64)
_SIGNATURE = [_POINTER_DOUBLE, _POINTER_INT64, _POINTER_DOUBLE, _POINTER_INT64,
              _POINTER_INT64, _POINTER_INT64, ctypes.c_void_p]
ROUTINES = ("SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH", "SU55IF_PULMOLWTS",
            "SU55IF_PULVISC")


class LibraryMissing(Exception):
    """No ewmix library can be loaded here; the text says what was tried."""


class Library:
    """The five routines of one loaded library, with the argument vectors
    each call fills: T at position 1, the composition at 2 and 3, the result
    at 1, so that one set of positions serves every routine."""

    def __init__(self):
        tried = []
        self.path = None
        for candidate in (bundled_path(), _FILE):
            if os.sep in candidate and not os.path.isfile(candidate):
                tried.append(candidate + ": no such file")
                continue
            try:
                dll = ctypes.CDLL(candidate)
            except OSError as error:
                tried.append("%s: %s" % (candidate, error))
                continue
            self.path = candidate
            break
        if self.path is None:
            raise LibraryMissing("the ewmix library cannot be loaded (" + "; ".join(tried) + ")")
        self._routines = {}
        for name in ROUTINES:
            try:
                routine = getattr(dll, name)
            except AttributeError:
                raise LibraryMissing("%s has no routine %s" % (self.path, name)) from None
            routine.argtypes = _SIGNATURE
            routine.restype = None
            self._routines[name] = routine
        self._xval = (ctypes.c_double * 3)()
        self._yval = (ctypes.c_double * 2)()
        self._nc = ctypes.c_int64(2)
        self._three_inputs = (ctypes.c_int64 * 3)(1, 1, 2)  # T, the unread input, x(1)
        self._composition = (ctypes.c_int64 * 1)(2)
        self._slot = (ctypes.c_int64 * 1)(1)

    def molar_masses(self):
        ncy = ctypes.c_int64(2)
        self._routines["SU55IF_PULMOLWTS"](None, None, self._yval, ctypes.byref(ncy), None,
                                           self._slot, None)
        return self._yval[0], self._yval[1]

    def evaluate(self, routine_name, points):
        """The routine's result at each (T, x1, x2) of `points`, in order:
        the one place where the extension calls the library."""
        routine = self._routines[routine_name]
        positions = self._composition if routine_name == "SU55IF_PULAVMOLW" else self._three_inputs
        xval, yval, nc, slot = self._xval, self._yval, ctypes.byref(self._nc), self._slot
        results = []
        for t, x1, x2 in points:
            xval[0] = t
            xval[1] = x1
            xval[2] = x2
            routine(xval, nc, yval, None, positions, slot, None)
            results.append(yval[0])
        return results


_loaded = None


def library():
    """The library, loaded on first use and kept for the process."""
    global _loaded
    if _loaded is None:
        _loaded = Library()
    return _loaded
