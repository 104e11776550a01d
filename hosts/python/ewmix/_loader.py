"""Finding the ewmix shared library on this machine."""

import collections
import ctypes
import ctypes.util
import os
import platform
import sys
from typing import Optional, Union

from . import _routines

# The file the system's loader knows the library by, per platform.
if sys.platform.startswith("win"):
    LIBRARY_FILES = ("ewmix.dll", "libewmix.dll")
elif sys.platform == "darwin":
    LIBRARY_FILES = ("libewmix.1.dylib", "libewmix.dylib")
else:
    LIBRARY_FILES = ("libewmix.so.1",)

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


def hwcaps_levels():
    """The x86-64 levels this processor and system run, highest first, by the
    features glibc's loader asks for before it searches glibc-hwcaps/<level>
    (the kernel lists AVX and its kin only where it saves their registers)."""
    if sys.platform != "linux" or platform.machine() not in ("x86_64", "AMD64"):
        return []
    try:
        with open("/proc/cpuinfo", encoding="ascii", errors="replace") as f:
            for line in f:
                if line.startswith("flags"):
                    flags = set(line.split(":", 1)[1].split())
                    return [level for level, needed in _LEVEL_FLAGS if needed <= flags]
    except OSError:
        pass
    return []


def x86_64_v3():
    """Whether this processor and system run x86-64-v3 code."""
    return "x86-64-v3" in hwcaps_levels()


# x86-64-v2's features, then v3's (LZCNT is "abm" in the kernel's list), then
# v4's AVX-512 subsets.
_V3_FLAGS = {"cx16", "lahf_lm", "popcnt", "pni", "sse4_1", "sse4_2", "ssse3",
             "avx", "avx2", "bmi1", "bmi2", "f16c", "fma", "abm", "movbe", "xsave"}
_V4_FLAGS = _V3_FLAGS | {"avx512f", "avx512bw", "avx512cd", "avx512dq", "avx512vl"}
_LEVEL_FLAGS = (("x86-64-v4", _V4_FLAGS), ("x86-64-v3", _V3_FLAGS))
HWCAPS_LEVELS = tuple(level for level, _ in _LEVEL_FLAGS)


def files_in(folder):
    """The library files to try in `folder`, in the order glibc's loader
    would: the copies in glibc-hwcaps/ for the levels the processor runs,
    highest first, then the baseline."""
    files = []
    for name in LIBRARY_FILES:
        if sys.platform == "linux":
            for level in hwcaps_levels():
                files.append(os.path.join(folder, "glibc-hwcaps", level, name))
        files.append(os.path.join(folder, name))
    return files


def candidate_paths():
    """The places searched when neither a path nor EWMIX_LIBRARY is given,
    in order: beside this package (a copy shipped with it, as in the wheel);
    the library folder that holds the installed package
    (<libdir>/ewmix/python/ewmix); the source tree's default build folder
    (hosts/python/ewmix -> build/default). In each, the copy glibc would pick.
    """
    installed_libdir = os.path.normpath(os.path.join(_PACKAGE_DIR, "..", "..", ".."))
    build_tree = os.path.normpath(os.path.join(_PACKAGE_DIR, "..", "..", "..", "build", "default"))
    folders = [_PACKAGE_DIR, installed_libdir]
    if sys.platform.startswith("win"):
        # Windows installs the DLL with the programs, in bin/ beside lib/.
        folders.append(os.path.normpath(os.path.join(installed_libdir, "..", "bin")))
    folders.append(build_tree)
    paths = []
    for folder in folders:
        paths.extend(files_in(folder))
    return paths


def _given(path, where):
    """`path`, named by `where`, when it can be the library; otherwise an
    OSError saying why. No other place is tried."""
    path = os.fspath(path)
    if not os.path.exists(path):
        raise FileNotFoundError("%s: %s: no such file" % (where, path))
    if os.path.isdir(path):
        raise IsADirectoryError("%s: %s: a directory, not the library" % (where, path))
    if not os.path.isfile(path):
        raise OSError("%s: %s: not a regular file" % (where, path))
    return path


def find_library(path: "Optional[Union[str, os.PathLike[str]]]" = None) -> str:
    """The path of the library to load: `path` when given, else
    EWMIX_LIBRARY when set (each must be the library: a missing file, a
    directory or anything but a regular file raises OSError naming it,
    with no fallback), else the first existing candidate, else what
    ctypes.util.find_library("ewmix") finds.

    Raises FileNotFoundError listing the places searched.
    """
    if path is not None:
        return _given(path, "the path given")
    from_environment = os.environ.get("EWMIX_LIBRARY")
    if from_environment:
        return _given(from_environment, "EWMIX_LIBRARY")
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


def address_of(function: "ctypes._CFuncPtr") -> int:
    """The address of a loaded routine, an int (for the array loops)."""
    return int(ctypes.cast(function, ctypes.c_void_p).value or 0)

_SIGNATURE = [ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int64),
              ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_int64),
              ctypes.POINTER(ctypes.c_int64), ctypes.POINTER(ctypes.c_int64), ctypes.c_void_p]


def load(path=None):
    """Opens the library (`path`, or found as find_library says) and resolves
    its five routines: Loaded(path, {name: ctypes function})."""
    found = find_library(path)
    try:
        dll = ctypes.CDLL(found, use_errno=True)
    except OSError as error:
        raise OSError("%s: not a library this process can load: %s" % (found, error)) from None
    functions = {}
    for routine in _routines.ROUTINES:
        try:
            function = getattr(dll, routine.name)
        except AttributeError:
            raise OSError("%s: the routine %s is missing" % (found, routine.name)) from None
        function.argtypes = _SIGNATURE
        function.restype = None
        functions[routine.name] = function
    return Loaded(_file_in_use(found, functions[_routines.ROUTINE_NAMES[0]]), functions)


def _file_in_use(found, function):
    """The file the routines come from, every link resolved: what was asked
    for may be a link or a bare name the system's loader looked up."""
    if os.sep in found or not hasattr(ctypes, "CDLL") or sys.platform != "linux":
        return os.path.realpath(found) if os.path.exists(found) else found

    class DlInfo(ctypes.Structure):
        _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                    ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]
    info = DlInfo()
    libc = ctypes.CDLL(None)
    address = ctypes.cast(function, ctypes.c_void_p)
    if libc.dladdr(address, ctypes.byref(info)) and info.dli_fname:
        return os.path.realpath(os.fsdecode(info.dli_fname))
    return found
