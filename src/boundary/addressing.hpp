// Turning the host's 1-based positions into places in its vectors.
#ifndef EWMIX_BOUNDARY_ADDRESSING_HPP
#define EWMIX_BOUNDARY_ADDRESSING_HPP

#include <cstddef>
#include <cstdint>

namespace ewmix::boundary {

// The largest element offset from a vector's start that a pointer can be
// moved by: (position - 1) * 8 bytes must fit in ptrdiff_t, so 2^60 - 1 on
// 64-bit targets and 2^28 - 1 on 32-bit ones. Beyond it the place would lie
// outside the address space (the sum would wrap, or lose its high bits when
// narrowed to a 32-bit offset).
constexpr std::uint64_t largest_offset = PTRDIFF_MAX / sizeof(double);

// Positions count from 1. One of 0 or below lies before the vector's start,
// one above largest_offset + 1 beyond any address: neither names a place.
// Both in one unsigned comparison, as cheap as the test for 0 or below alone.
constexpr bool names_a_place(std::int64_t position) noexcept {
  return static_cast<std::uint64_t>(position) - 1u <= largest_offset;
}

// An empty asm that makes `value` opaque to the compiler at that point, so
// that it keeps the operations on it in the order written (x86-64 with GCC
// or Clang, where it was measured; elsewhere nothing).
inline void keep_in_place(std::uint64_t& value) noexcept {
#if defined(__GNUC__) && defined(__x86_64__)
  __asm__("" : "+r"(value));
#else
  static_cast<void>(value);
#endif
}

// Whether every one of the positions names a place, in one test: with
// largest_offset one below a power of two, the offsets are all at most
// largest_offset exactly when their bitwise or is. The offsets are or-ed in
// the order given, each into the one before: left to itself, GCC
// reassociates the ors so that the first result lands in a fresh register,
// which costs the hot path an instruction and, with three positions, a
// saved register.
static_assert((largest_offset & (largest_offset + 1)) == 0, "2^k - 1");
template <class Position, class... Positions>
inline bool name_places(Position first, Positions... positions) noexcept {
  std::uint64_t any = static_cast<std::uint64_t>(first) - 1u;
  ((any |= static_cast<std::uint64_t>(positions) - 1u, keep_in_place(any)), ...);
  return any <= largest_offset;
}

// Element `position` of `vector`, counting from 1. Only for a position that
// names a place and that the call reads or writes through: adding any other
// value to a pointer could run past the address space, which is undefined
// behaviour even when nothing is read there.
template <class T>
constexpr T* place(T* vector, std::int64_t position) noexcept {
  return vector + static_cast<std::ptrdiff_t>(position - 1);
}

// The routines with a composition count read the composition (and the
// enthalpy its temperature) only for a count of one or more.
constexpr bool reads_composition(const std::int64_t* count) noexcept { return *count >= 1; }

}  // namespace ewmix::boundary

#endif  // EWMIX_BOUNDARY_ADDRESSING_HPP
