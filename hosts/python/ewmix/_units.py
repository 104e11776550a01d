"""The units a call's inputs may be given in, with the names and defaults of
ewmix-props' --T-unit and --basis (and of the npm package's tUnit and
basis): t_unit "K" (the default) or "C", T [K] = T [C] + 273.15, one
binary64 sum; basis "mole" (the default) or "mass", mass fractions w turned
into mole fractions with the library's own molar masses, n_i = w_i / MW_i,
x_i = n_i / (n_1 + n_2), each operation rounded on its own, as ewmix-props
turns them."""

CELSIUS_OFFSET = 273.15
T_UNITS = ("K", "C")
BASES = ("mole", "mass")


def read(t_unit, basis):
    """(celsius, mass) for the two options; ValueError for another value."""
    if t_unit not in T_UNITS:
        raise ValueError("t_unit must be 'K' or 'C', not %r" % (t_unit,))
    if basis not in BASES:
        raise ValueError("basis must be 'mole' or 'mass', not %r" % (basis,))
    return t_unit == "C", basis == "mass"


def kelvin(t):
    """T in K from T in C: a float, or elementwise for a list or an array."""
    if isinstance(t, list):
        return [v + CELSIUS_OFFSET for v in t]
    return t + CELSIUS_OFFSET


def mole_fractions(w1, w2, molar_masses):
    """The mole fractions of mass fractions w1, w2 (floats, or numpy arrays
    elementwise)."""
    n1 = w1 / molar_masses[0]
    n2 = w2 / molar_masses[1]
    total = n1 + n2
    return n1 / total, n2 / total
