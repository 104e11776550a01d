#include "grid.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "quoted.hpp"

namespace ewmix_props {

double parse_number(const std::string& text, const std::string& what) {
  // A leading + is a sign like -, which from_chars does not take alone.
  const bool plus = !text.empty() && text[0] == '+';
  const char* first = text.data() + (plus ? 1 : 0);
  const char* last = text.data() + text.size();
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  const bool whole = first != last && end == last && !(plus && *first == '-');
  if (error == std::errc::result_out_of_range && whole) {
    // A decimal beyond the range of binary64: too large is an error, too
    // small rounds to a subnormal or zero, as strtod gives it (correctly
    // rounded, with the sign). The text is known to be a plain decimal.
    const std::string digits(first, last);
    value = std::strtod(digits.c_str(), nullptr);
    if (std::isinf(value)) {
      throw std::invalid_argument(what + ": " + quoted_text(text) +
                                  " is beyond the range of binary64 numbers");
    }
    return value;
  }
  if (!whole || error != std::errc()) {
    throw std::invalid_argument(what + ": " + quoted_text(text) + " is not a number");
  }
  if (!std::isfinite(value)) {
    throw std::invalid_argument(what + ": " + quoted_text(text) + " is not a finite number");
  }
  return value;
}

Range parse_range(const std::string& text, const std::string& what, std::uint64_t max_points) {
  const auto first_colon = text.find(':');
  Range range;
  if (first_colon == std::string::npos) {
    range.list = parse_list(text, what);
    if (range.list.size() > max_points) {
      throw std::invalid_argument(what + ": the list has more than " + std::to_string(max_points) +
                                  " values");
    }
    range.start = range.list[0];
    range.count = range.list.size();
    if (range.count == 1) range.list.clear();
    return range;
  }
  const auto second_colon = text.find(':', first_colon + 1);
  if (second_colon == std::string::npos || text.find(':', second_colon + 1) != std::string::npos) {
    throw std::invalid_argument(what + ": " + quoted_text(text) +
                                " is not a value, a list or start:stop:step");
  }
  range.start = parse_number(text.substr(0, first_colon), what + " start");
  const double stop =
      parse_number(text.substr(first_colon + 1, second_colon - first_colon - 1), what + " stop");
  range.step = parse_number(text.substr(second_colon + 1), what + " step");
  if (range.step == 0.0) throw std::invalid_argument(what + ": the step is zero");
  double intervals = (stop - range.start) / range.step;
  if (std::isinf(stop - range.start)) {
    // The span overflows (from -1e308 to 1e308): the same quotient at half
    // scale, where it is finite.
    intervals = (stop * 0.5 - range.start * 0.5) / (range.step * 0.5);
  }
  if (intervals < 0.0) {
    throw std::invalid_argument(what + ": the step " + quoted_text(text.substr(second_colon + 1)) +
                                " does not lead from the start to the stop");
  }
  const double points = std::floor(intervals + 1e-6) + 1.0;
  if (!(points <= static_cast<double>(max_points))) {
    throw std::invalid_argument(what + ": the range has more than " + std::to_string(max_points) +
                                " points");
  }
  range.count = static_cast<std::uint64_t>(points);
  return range;
}

std::vector<double> parse_list(const std::string& text, const std::string& what) {
  std::vector<double> values;
  std::size_t begin = 0;
  while (true) {
    const auto comma = text.find(',', begin);
    values.push_back(parse_number(text.substr(begin, comma - begin), what));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return values;
}

}  // namespace ewmix_props
