// The page's inputs read and checked as every host of the library reads and
// checks them: a field's text as ewmix-props reads a number (the package's
// parseNumber: a plain decimal, finite, within binary64's range; no
// hexadecimal, binary, "Infinity" or 1e309), and the warnings about input
// the correlations give no meaning to from the package's own check, whose
// rules and texts come from data/input-rules.json (input-rules.js).
import { parseNumber } from "./index.js";
import { inputRules } from "./input-rules.js";

// Two fractions make a mixture when they sum to 1 within this (2^-50).
export const fractionSumTolerance = inputRules.fraction_sum_tolerance;

// The number a field's text (space around it dropped) gives, or the message
// that refuses it, as { value } or { problem }.
export function readNumberText(text, name) {
  try {
    return { value: parseNumber(text, name) };
  } catch (e) {
    return { problem: e.message };
  }
}

// The warnings for one point: T in kelvin, the fractions as given (mole or
// mass, `basis`), the water fraction as given or as 1 - x1. The package
// checks them in its density call, which takes every input the rules look
// at.
export function inputWarnings(ew, tKelvin, ethanol, water, basis) {
  ew.density(tKelvin, ethanol, water, { basis });
  return ew.warnings.map((w) => w.message);
}
