"""The layer check finds what it is there to find: in a small tree laid out
as this one, each planted fault is reported, and the sound tree passes."""

import os
import tempfile
import unittest

import check_layers

SOUND = {
    "include/ewmix.h": "",
    "src/data/component_data.hpp": "",
    "src/math/power_of_ten.hpp": "#include <cmath>\n",
    "src/properties/viscosity.hpp": '#include "data/component_data.hpp"\n'
                                    '#include "math/power_of_ten.hpp"\n',
    "src/boundary/exported_routines.cpp": '#include "ewmix.h"\n#include "properties/viscosity.hpp"\n',
    "src/boundary/ewmix_point_layout.h": "",
    "hosts/cli/main.cpp": '#include "ewmix.h"\n#include "ewmix_point_layout.h"\n',
    "hosts/js/points.cpp": '#include "properties/viscosity.hpp"\n',
    "hosts/cli/tests/misuse_test.cpp": '#include "support/binary64.hpp"\n',
    "tests/support/binary64.hpp": "",
    "tests/library/golden_test.cpp": '#include "support/binary64.hpp"\n'
                                     '#include "properties/viscosity.hpp"\n',
    "hosts/python/ewmix/__init__.py": "from ._library import Library\n",
    "hosts/python/ewmix/_library.py": "from . import _routines, _properties\n",
    "hosts/python/ewmix/_properties.py": "from ._routines import water_fraction\n"
                                         "def f():\n    from . import _arrays\n",
    "hosts/python/ewmix/_arrays.py": "import os\n",
    "hosts/python/ewmix/_routines.py": "",
}

# A change to the sound tree, and what the report then says.
FAULTS = [
    ("a calculation includes an entry point",
     {"src/properties/density.hpp": '#include "boundary/addressing.hpp"\n',
      "src/boundary/addressing.hpp": ""},
     "src/properties may not include src/boundary"),
    ("the numerics include the calculations",
     {"src/math/power_of_ten.hpp": '#include "properties/viscosity.hpp"\n'},
     "includes in a circle"),
    ("a host reaches an internal header not written for hosts",
     {"hosts/cli/main.cpp": '#include "properties/viscosity.hpp"\n'},
     "hosts/cli may not include src/properties"),
    ("the library includes a test helper",
     {"src/boundary/exported_routines.cpp": '#include "support/binary64.hpp"\n'},
     "src/boundary may not include tests"),
    ("two headers of one part include each other",
     {"src/math/a.hpp": '#include "math/b.hpp"\n', "src/math/b.hpp": '#include "a.hpp"\n'},
     "includes in a circle: src/math/a.hpp -> src/math/b.hpp -> src/math/a.hpp"),
    ("a new folder of the library, in no part yet",
     {"src/strings/quoted.hpp": ""},
     "src/strings/quoted.hpp: in no part"),
    ("a module imports one of a higher layer",
     {"hosts/python/ewmix/_routines.py": "from . import _properties\n"},
     "_routines imports _properties, of a layer above its own"),
    ("a module imports the package, late",
     {"hosts/python/ewmix/_arrays.py": "def g():\n    import ewmix\n"},
     "imports in a circle"),
    ("a module in no layer",
     {"hosts/python/ewmix/_new.py": ""},
     "_new.py: in no layer"),
]


def report(files):
    with tempfile.TemporaryDirectory() as top:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(text)
        return check_layers.c_faults(top)[0] + check_layers.python_faults(top)[0]


class LayerCheck(unittest.TestCase):
    def test_sound_tree_passes(self):
        self.assertEqual(report(SOUND), [])

    def test_each_fault_is_reported(self):
        for what, change, expected in FAULTS:
            with self.subTest(what):
                faults = report(dict(SOUND, **change))
                self.assertTrue(any(expected in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
