"""The golden table and molar masses of the C++ tests (tests/support/golden_cases.inc,
tests/support/golden_molar_masses.inc), read for the Python tests so that both check
the very same values."""

import os
import re

_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support")
GOLDEN_FILE = os.path.join(_TESTS, "golden_cases.inc")
MOLAR_MASSES_FILE = os.path.join(_TESTS, "golden_molar_masses.inc")

# The routine each row names, as the Python module calls it.
ROUTINES = {
    "mean_molar_mass": "SU55IF_PULAVMOLW",
    "mass_density": "SU55IF_PULDMASS",
    "molar_enthalpy": "SU55IF_PULENTH",
    "viscosity": "SU55IF_PULVISC",
}

_ROW = re.compile(r"^\{Routine::(\w+), ([^,]+), ([^,]+), ([^,]+), (\d+), ([^}]+)\},")


def cases():
    """(routine name, T, x1, x2, count, expected float) per row."""
    rows = []
    with open(GOLDEN_FILE, encoding="utf-8") as f:
        for line in f:
            match = _ROW.match(line)
            if line.startswith("{") and not match:
                # A row this reader cannot parse would drop out unseen.
                raise RuntimeError("unreadable golden row: " + line.strip())
            if match:
                routine, t, x1, x2, count, expected = match.groups()
                rows.append((ROUTINES[routine], float(t), float(x1), float(x2), int(count),
                             float.fromhex(expected.strip())))
    if not rows:
        raise RuntimeError("no golden cases read from " + GOLDEN_FILE)
    return rows


def molar_masses():
    """The component molar masses (ethanol, water) as floats."""
    with open(MOLAR_MASSES_FILE, encoding="utf-8") as f:
        masses = tuple(float.fromhex(line.split(",")[0]) for line in f if line.startswith("0x"))
    if len(masses) != 2:
        raise RuntimeError("expected two molar masses in " + MOLAR_MASSES_FILE)
    return masses
