"""Finding the ewmix shared library on this machine."""

import collections
import ctypes
import ctypes.util
import os
import sys

from . import _routines

# The file the system's loader knows the library by, per platform.
if sys.platform.startswith("win"):
    LIBRARY_FILES = ("ewmix.dll", "libewmix.dll")
elif sys.platform == "darwin":
    LIBRARY_FILES = ("libewmix.1.dylib", "libewmix.dylib")
else:
    LIBRARY_FILES = ("libewmix.so.1",)

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


def candidate_paths():
    """The places searched when no path is given, in order.

    EWMIX_LIBRARY names the file itself. Then: beside this package (a copy
    shipped with it); the library folder that holds the installed package
    (<libdir>/ewmix/python/ewmix); the source tree's default build folder
    (python/ewmix -> build/default).
    """
    paths = []
    from_environment = os.environ.get("EWMIX_LIBRARY")
    if from_environment:
        paths.append(from_environment)
    installed_libdir = os.path.normpath(os.path.join(_PACKAGE_DIR, "..", "..", ".."))
    build_tree = os.path.normpath(os.path.join(_PACKAGE_DIR, "..", "..", "build", "default"))
    folders = [_PACKAGE_DIR, installed_libdir]
    if sys.platform.startswith("win"):
        # Windows installs the DLL with the programs, in bin/ beside lib/.
        folders.append(os.path.normpath(os.path.join(installed_libdir, "..", "bin")))
    folders.append(build_tree)
    for folder in folders:
        paths.extend(os.path.join(folder, name) for name in LIBRARY_FILES)
    return paths


def find_library(path=None):
    """The path of the library to load: `path` when given, else the first
    existing candidate, else what ctypes.util.find_library("ewmix") finds.

    Raises FileNotFoundError listing the places searched.
    """
    if path is not None:
        return os.fspath(path)
    searched = candidate_paths()
    for candidate in searched:
        if os.path.isfile(candidate):
            return candidate
    system = ctypes.util.find_library("ewmix")
    if system is not None:
        return system
    raise FileNotFoundError(
        "cannot find the ewmix library; set EWMIX_LIBRARY or pass its path. Searched: "
        + ", ".join(searched) + ", and the system's library path")


Loaded = collections.namedtuple("Loaded", ["path", "functions"])

_SIGNATURE = [ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int64),
              ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int64),
              ctypes.POINTER(ctypes.c_int64), ctypes.POINTER(ctypes.c_int64), ctypes.c_void_p]


def load(path=None):
    """Opens the library (`path`, or found as find_library says) and resolves
    its five routines: Loaded(path, {name: ctypes function})."""
    found = find_library(path)
    dll = ctypes.CDLL(found, use_errno=True)
    functions = {}
    for routine in _routines.ROUTINES:
        function = getattr(dll, routine.name)
        function.argtypes = _SIGNATURE
        function.restype = None
        functions[routine.name] = function
    return Loaded(found, functions)
