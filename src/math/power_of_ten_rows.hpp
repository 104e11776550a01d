// The table of 2^(j/N) as the lanes read it: the four fields the fast path
// needs of entry j side by side in one record of 32 bytes, so that a lane's
// row is one or two loads where the field arrays of power_of_ten_data.hpp
// take four. Built at compile time from those arrays: the same numbers.
#ifndef EWMIX_MATH_POWER_OF_TEN_ROWS_HPP
#define EWMIX_MATH_POWER_OF_TEN_ROWS_HPP

#include "math/power_of_ten_data.hpp"

namespace ewmix::detail::pow10 {

struct alignas(32) Exp2Row {
  double hi, head_ln10, linear, lo;
};

struct Exp2Rows {
  Exp2Row row[1 << kIndexBits];
};

constexpr Exp2Rows exp2_rows() noexcept {
  Exp2Rows rows{};
  for (int j = 0; j < (1 << kIndexBits); ++j) {
    rows.row[j] = {kExp2Table.hi[j], kExp2Table.head_ln10[j], kExp2Table.linear[j],
                   kExp2Table.lo[j]};
  }
  return rows;
}

inline constexpr Exp2Rows kExp2Rows = exp2_rows();

}  // namespace ewmix::detail::pow10

#endif  // EWMIX_MATH_POWER_OF_TEN_ROWS_HPP
