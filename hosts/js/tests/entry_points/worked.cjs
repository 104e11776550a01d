// The worked point through a loaded package, as JSON-ready values: what
// check.cjs and check.mjs print, and what a bundle's page shows.
"use strict";
module.exports = function worked(ew, how) {
  const [mw1, mw2] = ew.molarMasses();
  return {
    how,
    mw1,
    mw2,
    meanMolarMass: ew.meanMolarMass(0.5, 0.5),
    density: ew.density(298.15, 0.5),
    enthalpy: ew.enthalpy(298.15, 0.5, 0.5),
    viscosity: ew.viscosity(298.15, 0.5),
    viscosityArray: Array.from(ew.viscosity([298.15], new Float64Array([0.5]))),
    viscosityCelsiusMass: ew.viscosity(25, 0.4, { tUnit: "C", basis: "mass" }),
  };
};
