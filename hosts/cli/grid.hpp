// Values given on the command line: single numbers, lists and ranges.
#ifndef EWMIX_PROPS_GRID_HPP
#define EWMIX_PROPS_GRID_HPP

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ewmix_props {

// Parses a finite number written in full ("298.15", "+1e-3"); a decimal
// that rounds to a binary64 is taken, also where it rounds to a subnormal
// or to zero ("1e-400" is 0). Throws std::invalid_argument naming `what`
// otherwise: garbage, NaN, an infinity, or a magnitude beyond the largest
// binary64.
double parse_number(const std::string& text, const std::string& what);

// The values of one axis: a single value, a comma list ("280,290,300") in
// the order given, or an inclusive range start:stop:step. The points of a
// range are start + i*step, each a fresh product rather than an accumulated
// sum; stop is included when it lies on the grid to within a millionth of
// a step.
struct Range {
  double start = 0.0;
  double step = 0.0;
  std::uint64_t count = 1;
  std::vector<double> list;  // the values of a list, in order

  double at(std::uint64_t i) const {
    if (!list.empty()) return list[i];
    if (i == 0) return start;
    const double value = start + static_cast<double>(i) * step;
    // A range that spans more than the largest binary64 (from -1e308 to
    // 1e308) has points whose product or sum overflows, though the point
    // itself is finite: it is formed at half scale, exactly, and doubled.
    if (std::isinf(value)) return 2.0 * (start * 0.5 + static_cast<double>(i) * (step * 0.5));
    return value;
  }
};

// A value, a list or a range (see Range). Throws std::invalid_argument for a
// malformed one, a zero step, a step whose sign does not lead from start to
// stop, or more than `max_points`.
Range parse_range(const std::string& text, const std::string& what, std::uint64_t max_points);

// A comma-separated list of numbers, e.g. the composition "0.5,0.5".
std::vector<double> parse_list(const std::string& text, const std::string& what);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_GRID_HPP
