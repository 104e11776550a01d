#!/usr/bin/python3
"""Compares the library's correlations with reference data for water,
ethanol and their mixtures; prints the tables and the list of sources of
docs/accuracy.md and draws docs/images/accuracy.png.

    /usr/bin/python3 docs/accuracy/compare.py [--chart FILE] [--check FILE]

Every reference value, with its conditions and its source, is read from
data/measurements.csv, which the calculator page and the Python package's
charts read too. Its water values are those of IAPWS-95 (density, heat
capacity, enthalpy) and of the IAPWS 2008 viscosity formulation at
0.101325 MPa; --check recomputes them with Debian's python3-iapws. The
library is found as the ewmix module finds it (EWMIX_LIBRARY, or the source
tree's build/default).
"""

import argparse
import os
import sys
import warnings

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "hosts", "python"))

import ewmix  # noqa: E402
from ewmix.plot import read_measurements  # noqa: E402

ATMOSPHERE_MPA = 0.101325
KELVIN = 273.15

# The published measurements and the reference formulations' values, each
# with its source, from data/measurements.csv; sources by key, and the
# values by (quantity, source) as {(T in C, mass percent): value}.
MEASUREMENTS, SOURCES = read_measurements(
    os.path.join(HERE, "..", "..", "data", "measurements.csv"))


def measured(quantity, source):
    return {(m.t_celsius, m.mass_percent): m.value for m in MEASUREMENTS
            if m.quantity == quantity and m.source == source}


def by_temperature(quantity, source, percent):
    """{T in C: value} of one source at one composition, by temperature."""
    return {t: v for (t, w), v in sorted(measured(quantity, source).items()) if w == percent}


def by_composition(quantity, source, t_celsius):
    """{mass percent: value} of one source at one temperature."""
    return {w: v for (t, w), v in sorted(measured(quantity, source).items()) if t == t_celsius}


WATER = {q: by_temperature(q, s, 0.0) for q, s in
         (("density", "iapws95"), ("viscosity", "iapws2008"), ("heat_capacity", "iapws95"),
          ("enthalpy_from_0C", "iapws95"))}
WATER_TEMPERATURES_C = list(WATER["density"])
ETHANOL_DENSITY = {**by_temperature("density", "handbook", 100.0),
                   **by_temperature("density", "engineering_toolbox", 100.0)}
ETHANOL_VISCOSITY = by_temperature("viscosity", "ethanol_data_page", 100.0)
ETHANOL_HEAT_CAPACITY = by_temperature("heat_capacity", "ethanol_data_page", 100.0)
MIXTURE_VISCOSITY = {t: list(by_composition("viscosity", "bingham_jackson", t).values())
                     for t in sorted({t for t, _ in measured("viscosity", "bingham_jackson")})}
MASS_PERCENT = list(by_composition("viscosity", "bingham_jackson", 20.0))
MIXTURE_DENSITY_20C = list(by_composition("density", "mixture_density_table", 20.0).values())
if list(by_composition("density", "mixture_density_table", 20.0)) != MASS_PERCENT:
    raise ValueError("the mixture tables of density and viscosity have different compositions")


def iapws_values():
    """The water rows as python3-iapws computes them now, to the digits the
    measurements file gives: {(quantity, T in C): value}."""
    from iapws import IAPWS95
    reference_zero = IAPWS95(T=KELVIN, P=ATMOSPHERE_MPA)
    values = {}
    for t_c in WATER_TEMPERATURES_C:
        water = IAPWS95(T=t_c + KELVIN, P=ATMOSPHERE_MPA)
        values["density", t_c] = water.rho
        values["viscosity", t_c] = water.mu * 1e3                       # Pa*s -> mPa*s
        values["heat_capacity", t_c] = water.cp * water.M               # J/(mol K)
        values["enthalpy_from_0C", t_c] = (water.h - reference_zero.h) * water.M / 1000.0
    return {key: float("%.6g" % v) for key, v in values.items()}


def mole_fraction(mass_percent):
    """x(ethanol) from the mass percent, with the library's molar masses."""
    mw1, mw2 = ewmix.molar_masses()
    n1 = mass_percent / mw1
    n2 = (100 - mass_percent) / mw2
    return n1 / (n1 + n2)


def library_heat_capacity(t, x1):
    """Cp, J/(mol*K), of the library's enthalpy: a central difference over 1 K
    (exact for its cubic Cp to well within the figures shown). At the ends
    of the compared range the difference reaches half a kelvin beyond it,
    which the range warning would name."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ewmix.PhysicalRangeWarning)
        return (ewmix.enthalpy(t + 0.5, x1) - ewmix.enthalpy(t - 0.5, x1)) * 1000.0


def deviation(value, reference):
    return "%+.1f %%" % (100.0 * (value - reference) / reference)


def water_rows():
    rows = []
    for t_c in WATER_TEMPERATURES_C:
        t = t_c + KELVIN
        rows.append((t_c, ewmix.density(t, 0.0), WATER["density"][t_c],
                     ewmix.viscosity(t, 0.0) * 1e3, WATER["viscosity"][t_c],
                     library_heat_capacity(t, 0.0), WATER["heat_capacity"][t_c],
                     ewmix.enthalpy(t, 0.0), WATER["enthalpy_from_0C"][t_c]))
    return rows


def tables():
    out = []
    out.append("Pure water against IAPWS-95 / IAPWS 2008 at 0.101325 MPa "
               "(ΔH: enthalpy relative to 273.15 K):\n")
    out.append("| T [°C] | ρ ewmix | ρ IAPWS-95 | | μ ewmix [mPa·s] | μ IAPWS | | "
               "Cp ewmix [J/(mol·K)] | Cp IAPWS-95 | | ΔH ewmix [kJ/mol] | ΔH IAPWS-95 | |")
    out.append("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for t_c, rho, rho_ref, mu, mu_ref, cp, cp_ref, dh, dh_ref in water_rows():
        out.append("| %d | %.1f | %.2f | %s | %.3f | %.4f | %s | %.1f | %.2f | %s | %.3f | %.3f | %s |"
                   % (t_c, rho, rho_ref, deviation(rho, rho_ref), mu, mu_ref,
                      deviation(mu, mu_ref), cp, cp_ref, deviation(cp, cp_ref), dh, dh_ref,
                      deviation(dh, dh_ref)))
    out.append("")
    out.append("Pure ethanol against published values (sources in the text):\n")
    out.append("| T [°C] | property | ewmix | published | |")
    out.append("|---:|---|---:|---:|---:|")
    for t_c, value in sorted(ETHANOL_DENSITY.items()):
        mine = ewmix.density(t_c + KELVIN, 1.0)
        out.append("| %d | density [kg/m³] | %.1f | %.1f | %s |" % (t_c, mine, value,
                                                                    deviation(mine, value)))
    for t_c, value in sorted(ETHANOL_VISCOSITY.items()):
        mine = ewmix.viscosity(t_c + KELVIN, 1.0) * 1e3
        out.append("| %d | viscosity [mPa·s] | %.3f | %.3f | %s |" % (t_c, mine, value,
                                                                     deviation(mine, value)))
    for t_c, value in sorted(ETHANOL_HEAT_CAPACITY.items()):
        mine = library_heat_capacity(t_c + KELVIN, 1.0)
        out.append("| %d | heat capacity [J/(mol·K)] | %.1f | %.1f | %s |"
                   % (t_c, mine, value, deviation(mine, value)))
    out.append("")
    out.append("Mixtures against published tables (viscosity: Bingham and Jackson; "
               "density at 20 °C: see the text):\n")
    out.append("| mass % ethanol | x(ethanol) | ρ ewmix | ρ 20 °C | | "
               "μ ewmix 20 °C | μ 20 °C | | μ ewmix 40 °C | μ 40 °C | | μ ewmix 60 °C | μ 60 °C | |")
    out.append("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for i, percent in enumerate(MASS_PERCENT):
        x1 = mole_fraction(percent)
        rho = ewmix.density(20 + KELVIN, x1)
        rho_ref = MIXTURE_DENSITY_20C[i]
        cells = ["%d" % percent, "%.3f" % x1, "%.1f" % rho, "%.0f" % rho_ref,
                 deviation(rho, rho_ref)]
        for t_c in (20, 40, 60):
            mu = ewmix.viscosity(t_c + KELVIN, x1) * 1e3
            mu_ref = MIXTURE_VISCOSITY[t_c][i]
            cells += ["%.3f" % mu, "%.3f" % mu_ref, deviation(mu, mu_ref)]
        out.append("| " + " | ".join(cells) + " |")
    return "\n".join(out) + "\n"


def chart(path):
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib import pyplot

    figure, (pure, mixture, density) = pyplot.subplots(1, 3, figsize=(12.0, 3.9))
    temperatures = [t / 2.0 for t in range(0, 161)]          # 0 .. 80 C
    kelvin = [t + KELVIN for t in temperatures]
    pure.plot(temperatures, [v * 1e3 for v in ewmix.viscosity(kelvin, 0.0)], "C0-",
              label="water, ewmix")
    pure.plot(temperatures, [v * 1e3 for v in ewmix.viscosity(kelvin, 1.0)], "C1-",
              label="ethanol, ewmix")
    rows = water_rows()
    pure.plot([r[0] for r in rows], [r[4] for r in rows], "C0o", label="water, IAPWS 2008")
    pure.plot(list(ETHANOL_VISCOSITY), list(ETHANOL_VISCOSITY.values()), "C1s",
              label="ethanol, published")
    pure.set(xlabel="Temperature [°C]", ylabel="Viscosity [mPa·s]", title="Pure liquids")

    compositions = [i / 100.0 for i in range(101)]
    measured_x = [mole_fraction(p) for p in MASS_PERCENT]
    for n, t_c in enumerate((20, 40, 60)):
        mixture.plot(compositions, [v * 1e3 for v in ewmix.viscosity(t_c + KELVIN, compositions)],
                     "C%d-" % n, label="%d °C, ewmix" % t_c)
        mixture.plot(measured_x, MIXTURE_VISCOSITY[t_c], "C%do" % n,
                     label="%d °C, Bingham & Jackson" % t_c)
    mixture.set(xlabel="Ethanol mole fraction", ylabel="Viscosity [mPa·s]", title="Mixtures")

    density.plot(compositions, ewmix.density(20 + KELVIN, compositions), "C0-", label="ewmix")
    density.plot(measured_x, MIXTURE_DENSITY_20C, "C0o",
                 label="published, 20 °C")
    density.set(xlabel="Ethanol mole fraction", ylabel="Density [kg/m³]", title="Mixture density")
    for axes in (pure, mixture, density):
        axes.grid(True, alpha=0.3)
        axes.legend(fontsize="x-small")
    figure.tight_layout()
    figure.savefig(path, dpi=72)
    pyplot.close(figure)


def sources():
    """The list of sources, each with its citation, as the file gives them."""
    return "".join("- **%s**: %s.\n" % (source.label, source.citation)
                   for source in SOURCES.values())


def generated(text, name):
    begin, end = "<!-- %s: begin -->\n" % name, "<!-- %s: end -->" % name
    return text[text.index(begin) + len(begin):text.index(end)]


def check(document):
    """Fails unless the document holds exactly the tables printed now, and
    the measurements file's water values are those python3-iapws computes."""
    with open(document, encoding="utf-8") as f:
        text = f.read()
    failures = 0
    for name, printed in (("tables", tables()), ("sources", sources())):
        if generated(text, name) != printed:
            sys.stderr.write("%s: the %s differ from what compare.py prints now\n"
                             % (document, name))
            failures += 1
    # The water rows of the measurements file are python3-iapws' values.
    for (quantity, t_c), value in sorted(iapws_values().items()):
        if WATER[quantity][t_c] != value:
            sys.stderr.write("data/measurements.csv: the %s of water at %g C is %r; "
                             "python3-iapws gives %r\n" % (quantity, t_c, WATER[quantity][t_c],
                                                            value))
            failures += 1
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chart", help="draw the comparison chart to this file")
    parser.add_argument("--check", help="compare the tables in this Markdown file")
    args = parser.parse_args()
    if args.check:
        return check(args.check)
    sys.stdout.write(tables())
    sys.stdout.write("\n")
    sys.stdout.write(sources())
    if args.chart:
        chart(args.chart)
    return 0


if __name__ == "__main__":
    sys.exit(main())
