"""The wheel of the ewmix package, tagged as the build staged it.

The package carries the native library (and perhaps a compiled extension
module), so the wheel is never a pure one: its tag, written by the build into
wheel-tag.txt, names the platform, and the interpreter and ABI when an
extension module is in it.
"""

import os

from setuptools import setup
from setuptools.dist import Distribution
from wheel.bdist_wheel import bdist_wheel

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "wheel-tag.txt"),
          encoding="utf-8") as f:
    TAG = tuple(f.read().strip().split("-"))


class NativeDistribution(Distribution):
    """Holds native code: built and installed as a platform's package."""

    def has_ext_modules(self):
        return True


class TaggedWheel(bdist_wheel):
    def get_tag(self):
        return TAG


setup(distclass=NativeDistribution, cmdclass={"bdist_wheel": TaggedWheel})
