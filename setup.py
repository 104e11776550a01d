"""The CMake step of the Python package's build (setuptools, pyproject.toml).

The package is pure Python around two native libraries: ewmix's own
(libewmix.so.1, ewmix.dll) and the package's array loops (libewmix_loops.so,
ewmix_loops.dll). Neither is a Python extension, so one wheel serves every
CPython and numpy of its platform: it is tagged py3-none-<platform>.

Where they come from:
  - from a build of the library, when EWMIX_WHEEL_PREBUILT names the folder
    holding them (the build's wheel target does this, with the platform tag
    its policy check chose in EWMIX_WHEEL_PLATFORM);
  - else built here: CMake configures this source tree with the library and
    the package's loops only (no tests, tools, documents or other hosts),
    builds it and installs it into a folder of setuptools' build tree. It
    needs CMake 3.25 or later and a C and C++ compiler, and no network.
"""

import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # setuptools 70.1 and later carry their own
    from setuptools.command.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))


def version():
    """The project's version, from its one place: CMake's project()."""
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(ewmix VERSION ([0-9.]+)", f.read())
    if match is None:
        sys.exit("setup.py: no project(ewmix VERSION ...) in CMakeLists.txt")
    return match.group(1)


# What the package folder holds beside its modules (the build step puts
# them there).
PACKAGE_DATA = ["input-rules.json", "measurements.csv", "accuracy.md", "py.typed", "libewmix.so.1",
                "glibc-hwcaps/x86-64-v3/libewmix.so.1", "glibc-hwcaps/x86-64-v4/libewmix.so.1",
                "libewmix_loops.so", "ewmix.dll",
                "ewmix_loops.dll"]


def copy_package(source, target):
    """The installed package folder `source` (its modules, data and native
    libraries) into `target`."""
    for folder, _, files in os.walk(source):
        relative = os.path.relpath(folder, source)
        if "__pycache__" in relative.split(os.sep):
            continue
        os.makedirs(os.path.join(target, relative), exist_ok=True)
        for name in files:
            if not name.endswith(".pyc"):
                shutil.copy2(os.path.join(folder, name), os.path.join(target, relative, name))


def cmake_build(prefix):
    """Configures, builds and installs the library and the package's loops
    into `prefix`; returns the folder of the installed package."""
    cmake = shutil.which("cmake")
    if cmake is None:
        sys.exit("ewmix is built with CMake 3.25 or later, which is not on PATH")
    build = tempfile.mkdtemp(prefix="ewmix-build-")
    try:
        subprocess.check_call([
            cmake, "-S", HERE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_INSTALL_PREFIX=" + prefix, "-DCMAKE_INSTALL_LIBDIR=lib",
            "-DEWMIX_BUILD_TOOLS=OFF", "-DEWMIX_BUILD_TESTS=OFF",
            "-DEWMIX_BUILD_BENCHMARKS=OFF", "-DEWMIX_BUILD_FORTRAN=OFF",
            "-DEWMIX_BUILD_SPREADSHEET_HOSTS=OFF"])
        jobs = str(max(1, min(os.cpu_count() or 1, 8)))
        subprocess.check_call([cmake, "--build", build, "--parallel", jobs])
        for component in ("python", "runtime"):
            subprocess.check_call([cmake, "--install", build, "--component", component,
                                   "--strip"])
    finally:
        shutil.rmtree(build, ignore_errors=True)
    return os.path.join(prefix, "lib", "ewmix", "python", "ewmix")


class BuildWithLibrary(build_py):
    """build_py, and the package's installed folder over it: the modules as
    installed, the input rules, the accuracy notes, the native libraries
    (and, on Linux, the x86-64-v3 and x86-64-v4 copies in
    glibc-hwcaps/<level>/, of which the package picks the highest the
    processor runs, as glibc's loader would)."""

    def run(self):
        super().run()
        target = os.path.join(self.build_lib, "ewmix")
        prebuilt = os.environ.get("EWMIX_WHEEL_PREBUILT")
        if prebuilt:
            copy_package(prebuilt, target)
            return
        prefix = tempfile.mkdtemp(prefix="ewmix-install-")
        try:
            copy_package(cmake_build(prefix), target)
            libdir = os.path.join(prefix, "lib")
            for name in os.listdir(libdir):
                if name.startswith("libewmix.so."):
                    path = os.path.realpath(os.path.join(libdir, name))
                    shutil.copy2(path, os.path.join(target, "libewmix.so.1"))
            for level in ("x86-64-v3", "x86-64-v4"):
                copy = os.path.join(libdir, "glibc-hwcaps", level, "libewmix.so.1")
                if os.path.exists(copy):
                    os.makedirs(os.path.join(target, "glibc-hwcaps", level), exist_ok=True)
                    shutil.copy2(os.path.realpath(copy),
                                 os.path.join(target, "glibc-hwcaps", level, "libewmix.so.1"))
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


class NativeDistribution(Distribution):
    """Holds native code: built and installed as a platform's package."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """py3-none-<platform>: any CPython 3 of the platform, no Python ABI."""

    def get_tag(self):
        platform = os.environ.get("EWMIX_WHEEL_PLATFORM")
        if not platform:
            platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
        return "py3", "none", platform


setup(
    version=version(),
    distclass=NativeDistribution,
    package_data={"ewmix": PACKAGE_DATA},
    cmdclass={"build_py": BuildWithLibrary, "bdist_wheel": PlatformWheel},
)
