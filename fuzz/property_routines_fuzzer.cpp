// Drives the five routines with argument lists chosen by the fuzzer and checks
// every call against the header's contract: nothing outside the result slot
// changes, the inputs stay as they were (unless the slot lies on one), errno
// is left alone (the viscosity may set ERANGE), and the result is, bit for
// bit, what the formula below gives (any NaN matches any NaN).
//
// Each vector, count and position list is a heap block of exactly the
// host's length, and every argument a routine does not read is null, so that
// AddressSanitizer reports any read or write outside the places the host
// supplied. A call the contract does not allow (a used position beyond the
// end of its vector) is not made.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "data/component_data.hpp"
#include "ewmix.h"
#include "fuzz_power_of_ten.hpp"

namespace {

using ewmix::data::component_count;
using RoutineFn = ewmix_property_routine*;

enum class Routine { molar_masses, mean_molar_mass, mass_density, molar_enthalpy, viscosity };
constexpr int routine_count = 5;

constexpr RoutineFn routine_function(Routine r) {
  switch (r) {
    case Routine::molar_masses: return SU55IF_PULMOLWTS;
    case Routine::mean_molar_mass: return SU55IF_PULAVMOLW;
    case Routine::mass_density: return SU55IF_PULDMASS;
    case Routine::molar_enthalpy: return SU55IF_PULENTH;
    case Routine::viscosity: return SU55IF_PULVISC;
  }
  return nullptr;
}

constexpr const char* routine_name(Routine r) {
  switch (r) {
    case Routine::molar_masses: return "SU55IF_PULMOLWTS";
    case Routine::mean_molar_mass: return "SU55IF_PULAVMOLW";
    case Routine::mass_density: return "SU55IF_PULDMASS";
    case Routine::molar_enthalpy: return "SU55IF_PULENTH";
    case Routine::viscosity: return "SU55IF_PULVISC";
  }
  return "?";
}

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

bool same_result(double expected, double actual) {
  if (expected != expected && actual != actual) return true;  // any NaN matches any NaN
  return bits_of(expected) == bits_of(actual);
}

// Values where arithmetic has its edges: signed zeros, infinities, NaNs with
// payloads (quiet and signalling), subnormals, the extremes of the normal
// range, and the temperatures at which the formulas are exactly zero or one.
const std::uint64_t special_values[] = {
    0x0000000000000000u,  // +0.0
    0x8000000000000000u,  // -0.0
    0x7ff0000000000000u,  // +inf
    0xfff0000000000000u,  // -inf
    0x7ff8000000000000u,  // quiet NaN
    0xfff8000000000001u,  // negative quiet NaN with a payload
    0x7ff4000000000abcu,  // signalling NaN with a payload
    0x0000000000000001u,  // smallest subnormal
    0x800fffffffffffffu,  // largest negative subnormal
    0x0010000000000000u,  // DBL_MIN
    0x7fefffffffffffffu,  // DBL_MAX
    0x3ff0000000000000u,  // 1.0
    0x3fe0000000000000u,  // 0.5
    0x4071126660000000u,  // 273.1499938964844, the enthalpy's reference temperature
    0x4072ce147ae147aeu,  // 300.88, near the ethanol viscosity's T0
    0x4071b28f5c28f5c3u,  // 283.16, near the water viscosity's T0
    0x4072a26666666666u,  // 298.15
    0xbff0000000000000u,  // -1.0
};

double pick_value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return from_bits(in.ConsumeIntegral<std::uint64_t>());
    case 1:
      return from_bits(special_values[in.ConsumeIntegralInRange<std::size_t>(
          0, sizeof special_values / sizeof special_values[0] - 1)]);
    case 2: return in.ConsumeFloatingPointInRange(150.0, 650.0);
    default: return in.ConsumeProbability<double>();
  }
}

std::int64_t pick_count(FuzzedDataProvider& in) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
  const std::int64_t table[] = {lowest, -1, 0, 1, 2, 3, highest};
  const int choice = in.ConsumeIntegralInRange(0, 7);
  return choice < 7 ? table[choice] : in.ConsumeIntegral<std::int64_t>();
}

// The last position that names a place: one whose element offset, 8 bytes
// each, still fits in ptrdiff_t. Beyond it, as at 0 and below, a position
// names none, and a routine that would use it writes nothing.
constexpr std::int64_t last_position = PTRDIFF_MAX / static_cast<std::int64_t>(sizeof(double)) + 1;

bool names_no_place(std::int64_t position) { return position <= 0 || position > last_position; }

// Mostly a position inside a vector of `length` entries; otherwise 0, a
// negative one, one past the last that names a place or far beyond it, or
// any 64-bit value, which the contract allows only for a position that names
// no place or that the routine never reads or writes through.
std::int64_t pick_position(FuzzedDataProvider& in, std::int64_t length) {
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return 0;
    case 1: return -in.ConsumeIntegralInRange<std::int64_t>(1, 3);
    case 2: return std::numeric_limits<std::int64_t>::min();
    case 3: return in.ConsumeIntegral<std::int64_t>();
    case 4: return last_position + in.ConsumeIntegralInRange<std::int64_t>(1, 3);
    case 5:
      return in.ConsumeIntegralInRange<std::int64_t>(last_position + 1,
                                                     std::numeric_limits<std::int64_t>::max());
    default: return in.ConsumeIntegralInRange<std::int64_t>(1, length);
  }
}

// One argument list. Counts and positions are the host's raw values.
struct Call {
  Routine routine = Routine::molar_masses;
  bool aliased = false;  // yval is xval
  std::vector<double> xval;
  std::vector<double> yval;  // unused when aliased
  std::int64_t nc = 0;
  std::int64_t ncy = 0;
  std::int64_t ixpos[3] = {0, 0, 0};
  std::int64_t iypos = 0;
  bool spare_given = false;
};

Call decode(FuzzedDataProvider& in) {
  Call c;
  c.routine = static_cast<Routine>(in.ConsumeIntegralInRange(0, routine_count - 1));
  c.aliased = in.ConsumeBool();
  c.xval.resize(in.ConsumeIntegralInRange<std::size_t>(1, 8));
  if (!c.aliased) c.yval.resize(in.ConsumeIntegralInRange<std::size_t>(1, 4));
  const auto x_length = static_cast<std::int64_t>(c.xval.size());
  const auto y_length = static_cast<std::int64_t>(c.aliased ? c.xval.size() : c.yval.size());
  c.nc = pick_count(in);
  c.ncy = pick_count(in);
  for (std::int64_t& p : c.ixpos) p = pick_position(in, x_length);
  c.iypos = pick_position(in, y_length);
  c.spare_given = in.ConsumeBool();
  for (double& v : c.xval) v = pick_value(in);
  for (double& v : c.yval) v = pick_value(in);
  return c;
}

// What a call does by the contract: the 0-based entries of xval it reads and
// the entries of yval it writes, with their values.
struct Effect {
  std::vector<std::int64_t> reads;
  std::int64_t first_write = 0;
  int writes = 0;
  double values[component_count] = {0.0, 0.0};
};

std::int64_t clamp_count(std::int64_t n) { return n > component_count ? component_count : n; }

// The formulas as the header states them, evaluated straight through in the
// order the library defines: x[] holds the composition the call reads.
double mean_molar_mass(const double* x, std::int64_t n) {
  using ewmix::data::molar_mass;
  double sum = +0.0;
  for (std::int64_t i = 0; i < n; ++i) sum = sum + x[i] * molar_mass[i];
  return sum;
}

double mass_density(const double* x, std::int64_t n) {
  using ewmix::data::liquid_density;
  using ewmix::data::molar_mass;
  if (n <= 0) return +0.0;
  double partial[component_count];
  double total = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    partial[i] = x[i] * molar_mass[i];
    total = i == 0 ? partial[0] : total + partial[i];
  }
  double rho = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double term = (partial[i] / total) * liquid_density[i];
    rho = i == 0 ? term : rho + term;
  }
  return rho;
}

double molar_enthalpy(double t, const double* x, std::int64_t n) {
  namespace d = ewmix::data;
  if (n <= 0) return +0.0;
  const double t2 = t * t;
  const double t3 = t * t2;
  const double t4 = t2 * t2;
  const double f1 = t - d::reference_temperature;
  const double f2 = (t2 - d::reference_temperature_2) * 0.5;
  const double f3 = t3 - d::reference_temperature_3;
  const double f4 = (t4 - d::reference_temperature_4) * 0.25;
  double sum = +0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const auto& cp = d::heat_capacity;
    const double change_j_per_mol =
        ((cp.a[i] * f1 + cp.b[i] * f2) + (cp.c[i] * f3) / 3.0) + cp.d[i] * f4;
    sum = sum + (x[i] * 0.001) * change_j_per_mol;
  }
  return sum;
}

double viscosity(double t, const double* x) {
  namespace d = ewmix::data;
  const double r = 1.0 / t;
  double mean_cp = 0.0;
  for (int i = 0; i < component_count; ++i) {
    const double mu =
        fuzz_support::power_of_ten((r - d::viscosity_inverse_t0[i]) * d::viscosity_b[i]);
    mean_cp = i == 0 ? mu * x[0] : mean_cp + mu * x[i];
  }
  return mean_cp * 0.001;
}

// The contract leaves positions inside the vectors to the host: a call
// whose reads or writes would fall outside them is not a call a host may
// make, and is skipped.
bool inside_vectors(const Call& c, const Effect& e) {
  const auto x_length = static_cast<std::int64_t>(c.xval.size());
  const auto y_length = static_cast<std::int64_t>(c.aliased ? c.xval.size() : c.yval.size());
  for (const std::int64_t r : e.reads) {
    if (r < 0 || r >= x_length) return false;
  }
  return e.writes == 0 || (e.first_write >= 0 && e.first_write <= y_length - e.writes);
}

// The effect of a call inside the contract, or nothing for a call outside.
std::optional<Effect> expected_effect(const Call& c) {
  Effect e;
  if (c.routine == Routine::molar_masses) {
    if (names_no_place(c.iypos)) return e;
    e.first_write = c.iypos - 1;
    for (std::int64_t i = 0; i < clamp_count(c.ncy); ++i) {
      e.values[i] = ewmix::data::molar_mass[i];
      ++e.writes;
    }
    return inside_vectors(c, e) ? std::optional<Effect>(e) : std::nullopt;
  }
  // Composition at ixpos[0] for the mean molar mass, ixpos[2] for the rest;
  // the temperature at ixpos[0] for the enthalpy and the viscosity.
  const std::int64_t x_pos = c.routine == Routine::mean_molar_mass ? c.ixpos[0] : c.ixpos[2];
  const std::int64_t n = c.routine == Routine::viscosity ? component_count : clamp_count(c.nc);
  const bool reads_t =
      c.routine == Routine::viscosity || (c.routine == Routine::molar_enthalpy && n >= 1);
  if (names_no_place(c.iypos) || (n >= 1 && names_no_place(x_pos)) ||
      (reads_t && names_no_place(c.ixpos[0]))) {
    return e;
  }
  if (reads_t) e.reads.push_back(c.ixpos[0] - 1);
  for (std::int64_t i = 0; i < n; ++i) e.reads.push_back(x_pos - 1 + i);
  e.first_write = c.iypos - 1;
  e.writes = 1;
  if (!inside_vectors(c, e)) return std::nullopt;

  const double* const composition = n >= 1 ? c.xval.data() + (x_pos - 1) : nullptr;
  const double t = reads_t ? c.xval[static_cast<std::size_t>(c.ixpos[0] - 1)] : 0.0;
  switch (c.routine) {
    case Routine::mean_molar_mass: e.values[0] = mean_molar_mass(composition, n); break;
    case Routine::mass_density: e.values[0] = mass_density(composition, n); break;
    case Routine::molar_enthalpy: e.values[0] = molar_enthalpy(t, composition, n); break;
    case Routine::viscosity: e.values[0] = viscosity(t, composition); break;
    case Routine::molar_masses: break;
  }
  return e;
}

void describe(const Call& c) {
  std::fprintf(stderr,
               "%s nc=%lld ncy=%lld ixpos=(%lld,%lld,%lld) iypos=%lld aliased=%d |xval|=%zu "
               "|yval|=%zu\n",
               routine_name(c.routine), static_cast<long long>(c.nc), static_cast<long long>(c.ncy),
               static_cast<long long>(c.ixpos[0]), static_cast<long long>(c.ixpos[1]),
               static_cast<long long>(c.ixpos[2]), static_cast<long long>(c.iypos),
               static_cast<int>(c.aliased), c.xval.size(), c.yval.size());
}

[[noreturn]] void fail(const Call& c, const char* what, std::size_t index, double expected,
                       double actual) {
  std::fprintf(stderr, "%s at entry %zu: expected %a, got %a\n", what, index, expected, actual);
  describe(c);
  std::abort();
}

// An exactly sized heap copy: AddressSanitizer's redzones on either side
// are the guard regions.
template <class T>
std::unique_ptr<T[]> exact_copy(const T* values, std::size_t n) {
  std::unique_ptr<T[]> copy(new T[n]);
  std::memcpy(copy.get(), values, n * sizeof(T));
  return copy;
}

void run(const Call& c, const Effect& e) {
  const Routine r = c.routine;
  const bool reads_nc =
      r == Routine::mean_molar_mass || r == Routine::mass_density || r == Routine::molar_enthalpy;
  const std::size_t ixpos_entries = r == Routine::molar_masses      ? 0
                                    : r == Routine::mean_molar_mass ? 1
                                                                    : 3;

  const auto xval = exact_copy(c.xval.data(), c.xval.size());
  const auto separate_yval = c.aliased ? nullptr : exact_copy(c.yval.data(), c.yval.size());
  double* const yval = c.aliased ? xval.get() : separate_yval.get();
  const auto nc = reads_nc ? exact_copy(&c.nc, 1) : nullptr;
  const auto ncy = r == Routine::molar_masses ? exact_copy(&c.ncy, 1) : nullptr;
  const auto ixpos = ixpos_entries > 0 ? exact_copy(c.ixpos, ixpos_entries) : nullptr;
  const auto iypos = exact_copy(&c.iypos, 1);
  // A zero-length allocation: any access through spare is reported.
  const std::unique_ptr<char[]> spare(c.spare_given ? new char[0] : nullptr);

  constexpr int untouched_errno = 12345;
  errno = untouched_errno;
  routine_function(r)(xval.get(), nc.get(), yval, ncy.get(), ixpos.get(), iypos.get(), spare.get());
  const int errno_after = errno;

  if (errno_after != untouched_errno && !(r == Routine::viscosity && errno_after == ERANGE)) {
    std::fprintf(stderr, "errno changed from %d to %d\n", untouched_errno, errno_after);
    describe(c);
    std::abort();
  }
  if ((nc && nc[0] != c.nc) || (ncy && ncy[0] != c.ncy) || iypos[0] != c.iypos ||
      (ixpos_entries > 0 &&
       std::memcmp(ixpos.get(), c.ixpos, ixpos_entries * sizeof c.ixpos[0]) != 0)) {
    std::fprintf(stderr, "a count or a position changed\n");
    describe(c);
    std::abort();
  }
  // Every entry of the result vector keeps its bits, except the written ones.
  const std::vector<double>& y_before = c.aliased ? c.xval : c.yval;
  for (std::size_t i = 0; i < y_before.size(); ++i) {
    const auto k = static_cast<std::int64_t>(i);
    if (k >= e.first_write && k < e.first_write + e.writes) {
      if (!same_result(e.values[k - e.first_write], yval[i])) {
        fail(c, "wrong result", i, e.values[k - e.first_write], yval[i]);
      }
    } else if (bits_of(y_before[i]) != bits_of(yval[i])) {
      fail(c, "an entry outside the result slot changed", i, y_before[i], yval[i]);
    }
  }
  if (!c.aliased) {
    for (std::size_t i = 0; i < c.xval.size(); ++i) {
      if (bits_of(c.xval[i]) != bits_of(xval[i])) {
        fail(c, "xval changed", i, c.xval[i], xval[i]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const Call call = decode(in);
  // Set EWMIX_FUZZ_VERBOSE to see each call, e.g. when replaying a crash.
  static const bool verbose = std::getenv("EWMIX_FUZZ_VERBOSE") != nullptr;
  if (verbose) describe(call);
  if (const std::optional<Effect> effect = expected_effect(call)) run(call, *effect);
  return 0;
}
