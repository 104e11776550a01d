"""The warnings the package gives, and where they point."""

import errno
import os
import sys
import threading

_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))


class RangeWarning(RuntimeWarning):
    """The viscosity routine set errno: a pure-component viscosity overflowed
    to infinity or underflowed to zero (a temperature far below the liquid
    range). The value is still returned, as the library computed it.

    An array call warns once for all its points; the warning's `indices`
    are those points, as numpy.nonzero gives them (values[w.indices] picks
    them out), and `count` is how many there are."""


def stacklevel_outside_package():
    """The stacklevel of warnings.warn, called from the caller of this
    function, that names the first frame outside this package: the user's
    line that asked for the value."""
    frame = sys._getframe(1)
    level = 1
    while frame is not None and frame.f_code.co_filename.startswith(_PACKAGE_DIR):
        frame = frame.f_back
        level += 1
    return level


def errno_text(number):
    return "%s (%s)" % (errno.errorcode.get(number, number), os.strerror(number))


class ErrnoRecord(threading.local):
    """The errno the most recent call of this thread left (0: none)."""

    number = 0
