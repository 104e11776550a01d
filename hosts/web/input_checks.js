// Input the correlations give no meaning to, with the rules and the
// thresholds of ewmix-props' warnings (hosts/cli/input_checks.hpp):
// the library computes whatever it is given, so the page shows the values
// regardless, with one warning for each kind of doubtful input.

// The temperatures at which docs/accuracy.md compares the correlations with
// reference data, 10 to 80 C; outside them the error is unknown.
export const checkedTLow = 283.15;   // K
export const checkedTHigh = 353.15;  // K

// Two decimals whose exact sum is 1, read as binary64 and added, are within
// 2^-52 of 1; four times that still flags a sum off by 1e-15.
export const fractionSumTolerance = 2 ** -50;

// The warnings for one point: T in kelvin, the fractions as given (mole or
// mass, `basis`), and the water fraction as given or as 1 - x1.
export function inputWarnings(tKelvin, ethanol, water, basis) {
  const warnings = [];
  if (tKelvin <= 0) {
    warnings.push(`T = ${tKelvin} K is at or below absolute zero, where the correlations ` +
                  "mean nothing");
  } else if (tKelvin < checkedTLow || tKelvin > checkedTHigh) {
    warnings.push(`T = ${tKelvin} K is outside ${checkedTLow} to ${checkedTHigh} K ` +
                  "(10 to 80 °C), the range in which the correlations have been compared " +
                  "with reference data");
  }
  let outside = false;
  for (const [name, value] of [["ethanol", ethanol], ["water", water]]) {
    if (!outside && !(value >= 0 && value <= 1)) {
      warnings.push(`the ${name} ${basis} fraction ${value} is outside [0, 1]`);
      outside = true;
    }
  }
  const sum = ethanol + water;
  if (!(Math.abs(sum - 1) <= fractionSumTolerance)) {
    warnings.push(`the ${basis} fractions ${ethanol} and ${water} sum to ${sum}, not 1`);
  }
  return warnings;
}
