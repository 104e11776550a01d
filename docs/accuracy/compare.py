#!/usr/bin/python3
"""Compares the library's correlations with reference data for water,
ethanol and their mixtures; prints the tables of docs/accuracy.md and draws
docs/images/accuracy.png.

    /usr/bin/python3 docs/accuracy/compare.py [--chart FILE] [--check FILE]

Water: IAPWS-95 (density, heat capacity, enthalpy) and the IAPWS 2008
viscosity formulation, both computed here by Debian's python3-iapws at
0.101325 MPa. Ethanol and mixtures: the published values below, each with
where it was read. The library is found as the ewmix module finds it
(EWMIX_LIBRARY, or the source tree's build/default).
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "hosts", "python"))

import ewmix  # noqa: E402

ATMOSPHERE_MPA = 0.101325
KELVIN = 273.15

# Ethanol, pure liquid.
# Viscosity, mPa*s, by temperature in C: the viscosity table of Wikipedia's
# "Ethanol (data page)" (read at tripatlas.com/Ethanol_(data_page)).
ETHANOL_VISCOSITY = {20: 1.144, 25: 1.040, 40: 0.794, 60: 0.570}
# Density, kg/m^3: 789.3 at 20 C (0.7893 g/mL, the usual handbook value,
# e.g. biologyinsights.com and queryplex.com); 785.3 at 25 C (Engineering
# ToolBox, "Ethanol - Thermophysical properties").
ETHANOL_DENSITY = {20: 789.3, 25: 785.3}
# Isobaric heat capacity at 25 C, J/(mol*K): 112.4 (Ethanol data page, liquid
# properties); Engineering ToolBox gives 118 (2.57 kJ/(kg*K)): the two
# compilations differ by 5 %.
ETHANOL_HEAT_CAPACITY = {25: 112.4}

# Mixtures. Viscosity, cP = mPa*s, by temperature in C and mass percent of
# ethanol 0, 10, ..., 100: the table compiled by Bingham and Jackson,
# reproduced at chestofbooks.com ("Viscosity Of Ethyl Alcohol And Its Aqueous
# Mixtures"). Its maximum lies near 40-50 % by mass, x(ethanol) ~ 0.2-0.3.
MASS_PERCENT = [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100]
MIXTURE_VISCOSITY = {
    20: [1.005, 1.538, 2.183, 2.71, 2.91, 2.87, 2.67, 2.370, 2.008, 1.610, 1.200],
    40: [0.656, 0.907, 1.160, 1.368, 1.482, 1.499, 1.447, 1.344, 1.203, 1.035, 0.834],
    60: [0.469, 0.609, 0.736, 0.834, 0.893, 0.913, 0.902, 0.856, 0.789, 0.704, 0.592],
}
# Density at 20 C, g/mL, by the same mass percents: a three-decimal table at
# dbaril.neocities.org/Tools/Water-Ethanol.htm; its 0 % and 10 % entries agree
# with the Perry's Handbook (7th ed.) table reproduced at handymath.com
# (0.99823 and 0.98187).
MIXTURE_DENSITY_20C = [0.998, 0.981, 0.968, 0.954, 0.935, 0.914, 0.891, 0.867, 0.843, 0.818,
                       0.790]

WATER_TEMPERATURES_C = [10, 20, 25, 40, 60, 80]


def mole_fraction(mass_percent):
    """x(ethanol) from the mass percent, with the library's molar masses."""
    mw1, mw2 = ewmix.molar_masses()
    n1 = mass_percent / mw1
    n2 = (100 - mass_percent) / mw2
    return n1 / (n1 + n2)


def library_heat_capacity(t, x1):
    """Cp, J/(mol*K), of the library's enthalpy: a central difference over 1 K
    (exact for its cubic Cp to well within the figures shown)."""
    return (ewmix.enthalpy(t + 0.5, x1) - ewmix.enthalpy(t - 0.5, x1)) * 1000.0


def deviation(value, reference):
    return "%+.1f %%" % (100.0 * (value - reference) / reference)


def water_rows():
    from iapws import IAPWS95
    reference_zero = IAPWS95(T=KELVIN, P=ATMOSPHERE_MPA)
    rows = []
    for t_c in WATER_TEMPERATURES_C:
        t = t_c + KELVIN
        water = IAPWS95(T=t, P=ATMOSPHERE_MPA)
        cp = water.cp * water.M                      # kJ/(kg K) * g/mol = J/(mol K)
        dh = (water.h - reference_zero.h) * water.M / 1000.0   # kJ/mol
        rows.append((t_c, ewmix.density(t, 0.0), water.rho, ewmix.viscosity(t, 0.0) * 1e3,
                     water.mu * 1e3, library_heat_capacity(t, 0.0), cp, ewmix.enthalpy(t, 0.0), dh))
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
        rho_ref = MIXTURE_DENSITY_20C[i] * 1000.0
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
    density.plot(measured_x, [d * 1000.0 for d in MIXTURE_DENSITY_20C], "C0o",
                 label="published, 20 °C")
    density.set(xlabel="Ethanol mole fraction", ylabel="Density [kg/m³]", title="Mixture density")
    for axes in (pure, mixture, density):
        axes.grid(True, alpha=0.3)
        axes.legend(fontsize="x-small")
    figure.tight_layout()
    figure.savefig(path, dpi=72)
    pyplot.close(figure)


def check(document):
    """Fails unless the document holds exactly the tables printed now."""
    with open(document, encoding="utf-8") as f:
        text = f.read()
    begin, end = "<!-- tables: begin -->\n", "<!-- tables: end -->"
    committed = text[text.index(begin) + len(begin):text.index(end)]
    if committed != tables():
        sys.stderr.write("%s: the tables differ from what compare.py prints now\n" % document)
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chart", help="draw the comparison chart to this file")
    parser.add_argument("--check", help="compare the tables in this Markdown file")
    args = parser.parse_args()
    if args.check:
        return check(args.check)
    sys.stdout.write(tables())
    if args.chart:
        chart(args.chart)
    return 0


if __name__ == "__main__":
    sys.exit(main())
