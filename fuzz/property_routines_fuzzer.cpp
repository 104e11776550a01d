// Drives the five routines with argument lists chosen by the fuzzer and checks
// every call against the header's contract: nothing outside the result slot
// changes, the inputs stay as they were (unless the slot lies on one), and
// the result and errno are, bit for bit (any NaN matching any NaN), what the
// same call gives in the standard layout (tests/support/routines.hpp), with
// every value the call must not read replaced by a NaN. The formulas
// themselves are checked by the golden table and the digest; what the
// fuzzer looks for is a call whose layout changes what it computes.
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
#include "support/binary64.hpp"
#include "support/routines.hpp"

namespace {

using ewmix::data::component_count;
using namespace ewmix::testing;

// The routine a fuzzer input chooses by its first byte, in the order the
// committed seeds were written for.
constexpr Routine chosen_routine[] = {Routine::molar_masses, Routine::mean_molar_mass,
                                      Routine::mass_density, Routine::molar_enthalpy,
                                      Routine::viscosity};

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
  c.routine = chosen_routine[in.ConsumeIntegralInRange(0, routine_count - 1)];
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
// the entries of yval it writes, with their values, and whether it leaves
// ERANGE in errno.
struct Effect {
  std::vector<std::int64_t> reads;
  std::int64_t first_write = 0;
  int writes = 0;
  double values[component_count] = {0.0, 0.0};
  bool range_error = false;
};

std::int64_t clamp_count(std::int64_t n) { return n > component_count ? component_count : n; }

// The same call in the standard layout, with what the call reads: its
// values in e.values, and whether it set ERANGE.
void call_in_standard_layout(Routine r, const Arguments& a, Effect& e) {
  double y[component_count] = {0.0, 0.0};
  errno = 0;
  call_in_standard_layout(linked_routine(r), r, a, y);
  e.range_error = errno == ERANGE;
  for (int i = 0; i < e.writes; ++i) e.values[i] = y[i];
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
    e.writes = static_cast<int>(clamp_count(c.ncy) > 0 ? clamp_count(c.ncy) : 0);
    if (!inside_vectors(c, e)) return std::nullopt;
    Arguments a;
    a.ncy = c.ncy;
    call_in_standard_layout(c.routine, a, e);
    return e;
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

  // Whatever the call must not read is a NaN here, so that reading it would
  // show in the result.
  constexpr double unread = std::numeric_limits<double>::quiet_NaN();
  const auto at = [&c](std::int64_t p) { return c.xval[static_cast<std::size_t>(p)]; };
  Arguments a;
  a.t = reads_t ? at(c.ixpos[0] - 1) : unread;
  a.second = unread;
  a.x1 = n >= 1 ? at(x_pos - 1) : unread;
  a.x2 = n >= 2 ? at(x_pos) : unread;
  a.nc = c.nc;
  a.ncy = c.ncy;
  call_in_standard_layout(c.routine, a, e);
  return e;
}

void describe(const Call& c) {
  std::fprintf(stderr,
               "%s nc=%lld ncy=%lld ixpos=(%lld,%lld,%lld) iypos=%lld aliased=%d |xval|=%zu "
               "|yval|=%zu\n",
               entry(c.routine).exported_name, static_cast<long long>(c.nc),
               static_cast<long long>(c.ncy), static_cast<long long>(c.ixpos[0]),
               static_cast<long long>(c.ixpos[1]), static_cast<long long>(c.ixpos[2]),
               static_cast<long long>(c.iypos), static_cast<int>(c.aliased), c.xval.size(),
               c.yval.size());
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
  linked_routine(r)(xval.get(), nc.get(), yval, ncy.get(), ixpos.get(), iypos.get(), spare.get());
  const int errno_after = errno;

  const int errno_expected = e.range_error ? ERANGE : untouched_errno;
  if (errno_after != errno_expected) {
    std::fprintf(stderr, "errno is %d where the standard layout gives %d\n", errno_after,
                 errno_expected);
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
