// One digest of every routine's result bits over a large fixed set of
// inputs, the same on every machine: the inputs come from splitmix64 and
// integer arithmetic only, the digest hashes 64-bit patterns as integers
// (byte order plays no part), and every NaN counts as one pattern. The input
// set's parameters and the digests the independent model gives for it are in
// tests/support/result_digest.inc, written by tests/reference/result_digest.py; the
// generator below makes its draws exactly as that script does.
#ifndef EWMIX_TESTS_SUPPORT_RESULT_DIGEST_HPP
#define EWMIX_TESTS_SUPPORT_RESULT_DIGEST_HPP

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "support/binary64.hpp"
#include "support/library_errno.hpp"
#include "support/property_calls.hpp"
#include "support/routines.hpp"

namespace ewmix::testing::digest {

#include "result_digest.inc"

constexpr int part_count = 2;
constexpr int stream_count = 6;
inline constexpr const char* part_names[part_count] = {"grid", "random"};
// One stream per routine, in the order below, and the viscosity's errno last.
inline constexpr Routine stream_routines[stream_count - 1] = {
    Routine::molar_masses, Routine::mean_molar_mass, Routine::mass_density, Routine::molar_enthalpy,
    Routine::viscosity};
inline const char* stream_name(int s) {
  return s < stream_count - 1 ? entry(stream_routines[s]).name : "viscosity_range_error";
}

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// FNV-1a-64 over the eight bytes of each word, least significant first.
class Fnv1a64 {
 public:
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      h_ = (h_ ^ (word & 0xffu)) * 0x100000001b3u;
      word >>= 8;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325u;
};

// The library promises NaN, not a NaN's payload or sign.
inline std::uint64_t canonical(double v) {
  return std::isnan(v) ? std::uint64_t{0x7ff8000000000000u} : bits_of(v);
}

using Input = Arguments;

// Every draw is a statement of its own: the order of evaluation within one
// expression is unspecified in C++.
inline double unit(SplitMix64& rng) {
  return static_cast<double>(rng.next() >> 11) * 0x1p-53;  // exact
}

inline double special(SplitMix64& rng) {
  constexpr std::uint64_t n = sizeof digest_specials / sizeof digest_specials[0];
  return from_bits(digest_specials[rng.next() % n]);
}

inline double special_or_any(SplitMix64& rng) {
  if ((rng.next() & 1u) != 0) return special(rng);
  return from_bits(rng.next());
}

inline double temperature(SplitMix64& rng) {
  switch (rng.next() % 8) {
    case 0: return special(rng);
    case 1: return from_bits(rng.next());
    case 6: return -8.0 + 16.0 * unit(rng);
    case 7: {
      constexpr std::uint64_t n = sizeof digest_anchors / sizeof digest_anchors[0];
      const double anchor = digest_anchors[rng.next() % n];
      const std::int64_t ulps = static_cast<std::int64_t>(rng.next() % 9) - 4;
      return from_bits(bits_of(anchor) + static_cast<std::uint64_t>(ulps));
    }
    default: return 150.0 + 500.0 * unit(rng);
  }
}

inline void composition(SplitMix64& rng, double& x1, double& x2) {
  const std::uint64_t kind = rng.next() % 8;
  if (kind <= 3) {
    x1 = unit(rng);
    x2 = 1.0 - x1;
  } else if (kind == 4) {
    x1 = -0.5 + 2.0 * unit(rng);
    x2 = -0.5 + 2.0 * unit(rng);
  } else if (kind == 5) {
    x1 = special_or_any(rng);
    x2 = unit(rng);
  } else if (kind == 6) {
    x1 = unit(rng);
    x2 = special_or_any(rng);
  } else {
    x1 = special_or_any(rng);
    x2 = special_or_any(rng);
  }
}

// Calls visit(input) for every input of the part, in order.
template <class Visit>
void for_each_input(int part, Visit&& visit) {
  if (part == 0) {
    for (int i = 0; i < digest_grid_t_count; ++i) {
      const double t = digest_grid_t_start + i * digest_grid_t_step;
      for (int j = 0; j < digest_grid_x_count; ++j) {
        const double x1 = j * digest_grid_x_step;
        visit(Input{t, 0.0, x1, 1.0 - x1, 2, 2});
      }
    }
    return;
  }
  SplitMix64 rng(digest_seed);
  constexpr std::uint64_t counts = sizeof digest_counts / sizeof digest_counts[0];
  for (int i = 0; i < digest_random_count; ++i) {
    Input in{};
    in.t = temperature(rng);
    composition(rng, in.x1, in.x2);
    in.nc = digest_counts[rng.next() % counts];
    in.ncy = static_cast<std::int64_t>(rng.next() % 5) - 1;
    in.second = from_bits(rng.next());
    visit(in);
  }
}

// The patterns one input adds to each stream: the three places of the
// molar-mass vector (filled with the sentinel before the call), one result
// each of the other routines, and 1 or 0 for errno = ERANGE after the
// viscosity.
struct Outcome {
  std::uint64_t words[stream_count][3];
  int length[stream_count];
};

inline Outcome evaluate(const Routines& lib, const Input& in) {
  Outcome o{};
  for (int s = 0; s < stream_count - 1; ++s) {
    const Routine r = stream_routines[s];
    double y[3] = {digest_sentinel, digest_sentinel, digest_sentinel};
    library_errno() = 0;
    call_in_standard_layout(lib.of(r), r, in, y);
    o.length[s] = r == Routine::molar_masses ? 3 : 1;
    for (int k = 0; k < o.length[s]; ++k) o.words[s][k] = canonical(y[k]);
    if (r == Routine::viscosity) {
      o.words[stream_count - 1][0] = library_errno() == ERANGE ? 1u : 0u;
      o.length[stream_count - 1] = 1;
    }
  }
  return o;
}

struct Digests {
  std::uint64_t streams[part_count][stream_count];
  std::uint64_t total;
};

// The digests of a library's routines. With a file given, also writes every
// input and outcome, one line each, in result_digest.py --dump's format.
inline Digests compute(const Routines& lib, std::FILE* dump = nullptr) {
  Digests d{};
  Fnv1a64 total;
  for (int part = 0; part < part_count; ++part) {
    Fnv1a64 h[stream_count];
    long index = 0;
    for_each_input(part, [&](const Input& in) {
      const Outcome o = evaluate(lib, in);
      for (int s = 0; s < stream_count; ++s) {
        for (int k = 0; k < o.length[s]; ++k) h[s].add(o.words[s][k]);
      }
      if (dump != nullptr) {
        std::fprintf(dump, "%s %ld %016llx %016llx %016llx %016llx %lld %lld :", part_names[part],
                     index, static_cast<unsigned long long>(bits_of(in.t)),
                     static_cast<unsigned long long>(bits_of(in.second)),
                     static_cast<unsigned long long>(bits_of(in.x1)),
                     static_cast<unsigned long long>(bits_of(in.x2)), static_cast<long long>(in.nc),
                     static_cast<long long>(in.ncy));
        for (int s = 0; s < stream_count; ++s) {
          for (int k = 0; k < o.length[s]; ++k) {
            std::fprintf(dump, " %016llx", static_cast<unsigned long long>(o.words[s][k]));
          }
        }
        std::fputc('\n', dump);
      }
      ++index;
    });
    for (int s = 0; s < stream_count; ++s) {
      d.streams[part][s] = h[s].value();
      total.add(h[s].value());
    }
  }
  d.total = total.value();
  return d;
}

}  // namespace ewmix::testing::digest

#endif  // EWMIX_TESTS_SUPPORT_RESULT_DIGEST_HPP
