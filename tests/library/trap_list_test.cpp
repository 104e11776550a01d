// The inputs at which a routine raises invalid, divide-by-zero, overflow or
// underflow: where a host that unmasked the exception gets a trap. Each
// entry of the list in docs/guarantees.md is a case here (at least one
// input that raises it), and every case's entry is in that list, word for
// word; the page is built into this program, so that every target compares
// the same text.
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/property_calls.hpp"

namespace ewmix::testing {
namespace {

// docs/guarantees.md, as the build read it.
constexpr const char guarantees_page[] =
#include "guarantees_page.inc"
    ;

constexpr double inf = std::numeric_limits<double>::infinity();
// The molar masses are exact, since the zero-sum cases use them crosswise as fractions: x =
// (MW(2), -MW(1)) makes two products of equal size and opposite sign, which round alike and cancel
// to exactly zero.
constexpr double mw_ethanol = 0x1.708d5p+5;           // 46.069000244140625, the data set's MW(1)
constexpr double mw_water = 0x1.203d7p+4;             // 18.014999389648438, MW(2)
// Must match to the last bit: the case at the reference temperature needs a difference of exactly
// zero to multiply the infinite fraction.
constexpr double t_reference = 0x1.1126660000000p+8;  // 273.1499938964844 K

// All exponent bits are set, the top fraction bit is clear, which marks the NaN as signalling, and
// a lower one is set, without which it would be infinity. The bits are copied rather than
// computed, because arithmetic would raise invalid here and return a quiet NaN.
double signalling_nan() {
  const std::uint64_t bits = 0x7ff4000000000000u;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

struct TrapCase {
  const char* exception;  // as the page names it
  const char* entry;      // the page's words for the inputs
  Routine routine;
  double t, x1, x2;
};

// Expects one of the page's four names; whatever is not one of the first three is taken as
// underflow.
int flag_of(const std::string& exception) {
  if (exception == "invalid") return FE_INVALID;
  if (exception == "divide-by-zero") return FE_DIVBYZERO;
  if (exception == "overflow") return FE_OVERFLOW;
  return FE_UNDERFLOW;
}

// Several inputs may share one entry, and one input may stand under two exceptions. The entry
// texts are compared with the page character by character after its line wrapping is undone, so a
// change of wording has to be made in both places.
std::vector<TrapCase> trap_cases() {
  const Routine mean = Routine::mean_molar_mass, density = Routine::mass_density,
                enthalpy = Routine::molar_enthalpy, viscosity = Routine::viscosity;
  const char* empty = "the density of an empty composition (0/0)";
  const char* zero_sum =
      "the density of a composition whose mass sum x(1)·MW(1) + x(2)·MW(2) is exactly zero "
      "with a term that is not";
  // With x(2) = 1e308 the product with 18.01 is about 1.8e309, past the largest double of about
  // 1.8e308, so finite fractions also reach ∞/∞.
  const char* infinite_sum =
      "the density of a composition whose mass sum is infinite (∞/∞: an infinite fraction, "
      "or fractions whose products overflow)";
  // The bound comes from T^4: 1e77 gives 1e308, which still fits, while 1e78 gives 1e312 and
  // overflows.
  const char* huge_t =
      "the enthalpy at T = ±∞ or |T| above about 10^77 (∞ − ∞ or 0·∞ between "
      "its terms)";
  const char* at_reference =
      "the enthalpy of an infinite fraction at exactly the reference temperature, "
      "273.1499938964844 K (0·∞)";
  // The zero must fall on a component whose pure viscosity is infinite. At 2.15 K only ethanol's
  // overflows, so that case has x(1) = 0; at T = 0 the exponent is infinite and x(2) = 0 serves as
  // well.
  const char* infinite_pure =
      "the viscosity where an infinite pure viscosity (0 ≤ T below about 2.2 K) meets a zero "
      "fraction";
  // At T = −0 the reciprocal is −∞ and the power of ten is 0; at −1 K both powers underflow to 0.
  // Either zero times an infinite fraction is invalid.
  const char* vanished_pure =
      "the viscosity where a pure viscosity that rounds to zero (T = −0, or T just below 0 K) "
      "meets an infinite fraction";
  const char* opposite =
      "any routine whose terms are infinite of opposite sign: infinite fractions of opposite "
      "sign, fractions whose products overflow to such, or in the viscosity an infinite pure "
      "viscosity and a fraction of the other sign";
  const char* signalling = "any routine given a signalling NaN that it reads";
  // Dividing a finite number by zero gives an exact infinity, which raises divide-by-zero and not
  // overflow.
  const char* reciprocal = "the viscosity at T = ±0 (1/T)";
  // Uses the same input as the zero-sum entry under invalid: a nonzero term over the zero sum
  // raises this flag, and that one call must raise both.
  const char* zero_sum_z =
      "the density of a composition whose mass sum is exactly zero with a "
      "term that is not (the mass fractions are ±∞)";
  const char* cold = "the viscosity for 0 < T below about 2.2 K (a pure viscosity overflows)";
  // The case takes T = −2^−1074, whose reciprocal −2^1074 lies beyond the largest double, just
  // under 2^1024.
  const char* negative_subnormal =
      "the viscosity at a negative subnormal T (its reciprocal overflows)";
  const char* hot = "the enthalpy for |T| above about 10^77 (T^4)";
  const char* large = "any routine given fractions so large that a product overflows";
  const char* below_zero =
      "the viscosity for −2.25 K < T < 0 (the pure viscosities are subnormal or zero)";
  // The mirror of the upper bound: 1e-78 to the fourth is 1e-312, below the smallest normal double
  // of about 2.2e-308.
  const char* tiny_t = "the enthalpy for 0 < |T| below about 10^−77 (T^4)";
  const char* subnormal = "any routine given subnormal fractions or giving a subnormal result";
  const double snan = signalling_nan();
  return {
      {"invalid", empty, density, 298.15, 0.0, 0.0},
      {"invalid", empty, density, 298.15, -0.0, 0.0},
      {"invalid", zero_sum, density, 298.15, mw_water, -mw_ethanol},
      {"invalid", infinite_sum, density, 298.15, inf, 0.5},
      {"invalid", infinite_sum, density, 298.15, 0.5, 1e308},
      {"invalid", huge_t, enthalpy, inf, 0.5, 0.5},
      {"invalid", huge_t, enthalpy, -inf, 0.5, 0.5},
      {"invalid", huge_t, enthalpy, 1e78, 0.5, 0.5},
      {"invalid", huge_t, enthalpy, -1e300, 1.0, 0.0},
      {"invalid", at_reference, enthalpy, t_reference, inf, 0.0},
      {"invalid", infinite_pure, viscosity, 0.0, 0.5, 0.0},
      {"invalid", infinite_pure, viscosity, 1e-3, 0.0, 1.0},
      {"invalid", infinite_pure, viscosity, 2.15, 0.0, 1.0},
      {"invalid", vanished_pure, viscosity, -0.0, inf, 0.5},
      {"invalid", vanished_pure, viscosity, -1.0, 0.5, -inf},
      {"invalid", opposite, mean, 0.0, inf, -inf},
      {"invalid", opposite, mean, 0.0, 1e308, -1e308},
      {"invalid", opposite, enthalpy, 298.15, -inf, inf},
      {"invalid", opposite, viscosity, 298.15, inf, -inf},
      {"invalid", opposite, viscosity, 1e-3, 0.5, -0.5},
      {"invalid", signalling, mean, 298.15, snan, 0.5},
      {"invalid", signalling, density, 298.15, 0.5, snan},
      {"invalid", signalling, enthalpy, snan, 0.5, 0.5},
      {"invalid", signalling, viscosity, snan, 0.5, 0.5},
      {"divide-by-zero", reciprocal, viscosity, 0.0, 0.5, 0.5},
      {"divide-by-zero", reciprocal, viscosity, -0.0, 0.5, 0.5},
      {"divide-by-zero", zero_sum_z, density, 298.15, mw_water, -mw_ethanol},
      {"overflow", cold, viscosity, 1e-3, 0.5, 0.5},
      {"overflow", cold, viscosity, 2.15, 0.5, 0.5},
      {"overflow", cold, viscosity, 0x1p-1074, 0.5, 0.5},
      {"overflow", negative_subnormal, viscosity, -0x1p-1074, 0.5, 0.5},
      {"overflow", hot, enthalpy, 1e78, 0.5, 0.5},
      {"overflow", hot, enthalpy, -1e78, 0.5, 0.5},
      {"overflow", large, mean, 0.0, 1e308, 0.5},
      {"overflow", large, density, 298.15, 0.5, 1e308},
      {"overflow", large, enthalpy, 350.0, 1e308, 0.5},
      {"overflow", large, viscosity, 280.0, 1.5e308, 0.5},
      {"underflow", below_zero, viscosity, -1e-3, 0.5, 0.5},
      {"underflow", below_zero, viscosity, -1.0, 0.5, 0.5},
      {"underflow", below_zero, viscosity, -2.15, 0.5, 0.5},
      {"underflow", tiny_t, enthalpy, 1e-78, 0.5, 0.5},
      {"underflow", tiny_t, enthalpy, -0x1p-1074, 0.5, 0.5},
      {"underflow", subnormal, mean, 0.0, 0x1p-1074, 0.0},
      {"underflow", subnormal, density, 298.15, 0x1p-1074, 0.0},
      {"underflow", subnormal, enthalpy, 298.15, 0x1p-1060, 0.0},
      {"underflow", subnormal, viscosity, 298.15, 0x1p-1074, 0.0},
  };
}

// The page's list: {exception: its entries}. The list is the part of the
// "Traps." paragraph after it, one item "  - *exception*: entry; entry;"
// per exception, wrapped over lines indented by four.
std::map<std::string, std::set<std::string>> page_entries() {
  const std::string page = guarantees_page;
  const std::size_t begin = page.find("- **Traps.**");
  // Only an item at the start of a line ends the paragraph; the exceptions' own items are indented
  // and do not match. If none follows, end is npos and substr runs to the end of the page.
  const std::size_t end = page.find("\n- **", begin + 1);
  const std::string block = page.substr(begin, end - begin);
  std::map<std::string, std::set<std::string>> entries;
  for (const char* name : {"invalid", "divide-by-zero", "overflow", "underflow"}) {
    const std::string head = std::string("\n  - *") + name + "*: ";
    const std::size_t at = block.find(head);
    // An exception missing from the page gets no key, which the comparison reads as an empty list.
    if (at == std::string::npos) continue;
    const std::size_t stop = block.find("\n  - ", at + 1);
    std::string text = block.substr(at + head.size(), stop - at - head.size());
    // One line of words: the wrapping undone.
    std::string words;
    // A newline and the indent after it become one space, so "a\n    b" turns into "a b" and
    // matches a text written on one line.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        words += ' ';
      } else {
        words += text[i];
      }
    }
    while (!words.empty() && (words.back() == ';' || words.back() == '.')) words.pop_back();
    // For "a; b" the first pass finds the semicolon at 1, stores "a" and moves on to 3; the second
    // finds none, stores the rest, "b", and stops. An entry must therefore not contain a semicolon
    // followed by a space itself.
    for (std::size_t from = 0;;) {
      const std::size_t semicolon = words.find("; ", from);
      entries[name].insert(words.substr(from, semicolon - from));
      if (semicolon == std::string::npos) break;
      from = semicolon + 2;
    }
  }
  return entries;
}

// Compares the two sets in both directions, so an entry on one side only is reported whichever
// side has it.
TEST(TrapList, IsTheListOfTheGuaranteesPage) {
  std::map<std::string, std::set<std::string>> cases;
  for (const TrapCase& c : trap_cases()) cases[c.exception].insert(c.entry);
  const auto page = page_entries();
  for (const char* name : {"invalid", "divide-by-zero", "overflow", "underflow"}) {
    const auto listed = page.count(name) != 0 ? page.at(name) : std::set<std::string>{};
    for (const std::string& e : cases[name]) {
      EXPECT_EQ(1u, listed.count(e)) << name << ": the page does not list \"" << e << "\"";
    }
    for (const std::string& e : listed) {
      EXPECT_EQ(1u, cases[name].count(e)) << name << ": no case for the page's \"" << e << "\"";
    }
  }
}

// Looks only for the flag its case names; other flags raised by the same call are allowed.
TEST(TrapList, EachCaseRaisesItsException) {
  for (const TrapCase& c : trap_cases()) {
    // The flags are sticky: one left by an earlier case would make this case pass without raising
    // anything.
    std::feclearexcept(FE_ALL_EXCEPT);
    const double y = call(c.routine, c.t, c.x1, c.x2);
    // Read straight after the call and kept, before formatting a failure message can do
    // floating-point work of its own.
    const bool raised = std::fetestexcept(flag_of(c.exception)) != 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(raised) << c.exception << " not raised by " << entry(c.routine).name
                        << " at T = " << describe(c.t) << ", x = (" << describe(c.x1) << ", "
                        << describe(c.x2) << "), which gave " << describe(y) << ": " << c.entry;
  }
}

}  // namespace
}  // namespace ewmix::testing
