#include "format.hpp"

#include <cstdint>
#include <cstring>

// fmt is used for one internal routine, the shortest-digits search, taken
// from its headers alone: the tool links no fmt library, so it builds for
// every target the build machine's headers compile for.
#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace ewmix_props {
namespace {

// "00" to "99": two digits at a time halves the divisions.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void write_4_digits(char* out, std::uint32_t n) {
  std::memcpy(out, digit_pairs + static_cast<std::size_t>(n / 100) * 2, 2);
  std::memcpy(out + 2, digit_pairs + static_cast<std::size_t>(n % 100) * 2, 2);
}

void write_8_digits(char* out, std::uint32_t n) {
  write_4_digits(out, n / 10000);
  write_4_digits(out + 4, n % 10000);
}

// The number of decimal digits of n, 1 to 17.
int digit_count(std::uint64_t n) {
  int count = 1;
  for (std::uint64_t limit = 10; count < 17 && n >= limit; limit *= 10) ++count;
  return count;
}

// The decimal digits of `n` (below 10^17, as a binary64 significand is),
// written as 17 digits with leading zeros into `out`, in independent groups
// of four rather than one long chain of divisions; returns where the
// significant ones start and, in `count`, how many there are.
const char* write_digits(char* out, std::uint64_t n, int& count) {
  constexpr std::uint64_t ten_to_8 = 100000000;
  constexpr std::uint64_t ten_to_16 = ten_to_8 * ten_to_8;
  out[0] = static_cast<char>('0' + n / ten_to_16);
  const std::uint64_t rest = n % ten_to_16;
  write_8_digits(out + 1, static_cast<std::uint32_t>(rest / ten_to_8));
  write_8_digits(out + 9, static_cast<std::uint32_t>(rest % ten_to_8));
  count = digit_count(n);
  return out + 17 - count;
}

}  // namespace

char* format_shortest(char* first, double value) {
  if (std::isnan(value)) {
    // A NaN's sign and payload are the processor's, not the model's: the
    // same NaN prints "nan" or "-nan" by machine. It is shown as "nan".
    first[0] = 'n';
    first[1] = 'a';
    first[2] = 'n';
    return first + 3;
  }
  if (std::isinf(value) || value == 0.0) {
    return std::to_chars(first, first + max_digits_text, value).ptr;
  }
  char* p = first;
  if (std::signbit(value)) *p++ = '-';
  // value = significand * 10^exponent, the significand with the fewest digits
  // that reads back as the value (no trailing zeros).
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  char all_digits[17];
  int n = 0;
  const char* digits = write_digits(all_digits, decimal.significand, n);
  const int e = decimal.exponent;
  const int scientific_exponent = e + n - 1;
  const int magnitude = scientific_exponent < 0 ? -scientific_exponent : scientific_exponent;
  const int scientific = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  const int fixed = e >= 0 ? n + e : n + e > 0 ? n + 1 : 2 - e;
  if (fixed <= scientific) {
    if (e >= 0) {
      // A whole number in fixed notation is written with every digit of its
      // exact value, as printf's %.0f writes it. Below 10^15 (< 2^53) that
      // is the shortest digits followed by zeros; beyond, std::to_chars
      // knows the exact digits.
      if (n + e > 15) return std::to_chars(first, first + max_digits_text, value).ptr;
      std::memcpy(p, digits, static_cast<std::size_t>(n));
      std::memset(p + n, '0', static_cast<std::size_t>(e));
      return p + n + e;
    }
    if (n + e > 0) {
      const int whole_digits = n + e;
      const auto whole = static_cast<std::size_t>(whole_digits);
      std::memcpy(p, digits, whole);
      p[whole] = '.';
      std::memcpy(p + whole + 1, digits + whole, static_cast<std::size_t>(-e));
      return p + n + 1;
    }
    const auto zeros = static_cast<std::size_t>(-(n + e));
    p[0] = '0';
    p[1] = '.';
    std::memset(p + 2, '0', zeros);
    std::memcpy(p + 2 + zeros, digits, static_cast<std::size_t>(n));
    return p + 2 + zeros + n;
  }
  *p++ = digits[0];
  if (n > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, static_cast<std::size_t>(n - 1));
    p += n - 1;
  }
  *p++ = 'e';
  *p++ = scientific_exponent < 0 ? '-' : '+';
  if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
  *p++ = static_cast<char>('0' + magnitude / 10 % 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return p;
}

}  // namespace ewmix_props
