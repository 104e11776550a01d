// Four of the routines written plainly in the benchmark itself, with the
// host's seven arguments and the same reads, checks and formulas: what a call
// through a pointer costs when the code is the simplest one could write. The
// library's routine, called through the pointer dlsym returned, is measured
// against its plain copy called through a pointer too.
#ifndef EWMIX_BENCH_PLAIN_ROUTINES_HPP
#define EWMIX_BENCH_PLAIN_ROUTINES_HPP

#include <cstdint>

#include "inline_baselines.hpp"

namespace plain {

constexpr double kMw1 = 0x1.708d5p+5, kMw2 = 0x1.203d7p+4;

inline void molwts(const double* /*xval*/, const std::int64_t* /*nc*/, double* yval,
                   const std::int64_t* ncy, const std::int64_t* /*ixpos*/,
                   const std::int64_t* iypos, void* /*spare*/) {
  const std::int64_t n = *ncy;
  if (n <= 0 || iypos[0] < 1) return;
  double* y = yval + (iypos[0] - 1);
  y[0] = kMw1;
  if (n >= 2) y[1] = kMw2;
}

inline void avmolw(const double* xval, const std::int64_t* nc, double* yval,
                   const std::int64_t* /*ncy*/, const std::int64_t* ixpos,
                   const std::int64_t* iypos, void* /*spare*/) {
  const std::int64_t n = *nc;
  if (iypos[0] < 1 || (n >= 1 && ixpos[0] < 1)) return;
  double sum = 0.0;
  if (n >= 1) sum = sum + xval[ixpos[0] - 1] * kMw1;
  if (n >= 2) sum = sum + xval[ixpos[0]] * kMw2;
  yval[iypos[0] - 1] = sum;
}

inline void dmass(const double* xval, const std::int64_t* nc, double* yval,
                  const std::int64_t* /*ncy*/, const std::int64_t* ixpos, const std::int64_t* iypos,
                  void* /*spare*/) {
  const std::int64_t n = *nc;
  if (iypos[0] < 1 || (n >= 1 && ixpos[2] < 1)) return;
  double* y = yval + (iypos[0] - 1);
  if (n <= 0) {
    *y = 0.0;
    return;
  }
  const double* x = xval + (ixpos[2] - 1);
  if (n == 1) {
    const double p1 = x[0] * kMw1;
    *y = (p1 / p1) * 789.0;
    return;
  }
  const double v[4] = {0.0, 0.0, x[0], x[1]};
  *y = inline_dmass(v);
}

inline void enth(const double* xval, const std::int64_t* nc, double* yval,
                 const std::int64_t* /*ncy*/, const std::int64_t* ixpos, const std::int64_t* iypos,
                 void* /*spare*/) {
  const std::int64_t n = *nc;
  if (iypos[0] < 1 || (n >= 1 && (ixpos[0] < 1 || ixpos[2] < 1))) return;
  double* y = yval + (iypos[0] - 1);
  if (n <= 0) {
    *y = 0.0;
    return;
  }
  const double* x = xval + (ixpos[2] - 1);
  const double t = xval[ixpos[0] - 1];
  if (n == 1) {
    // The first component alone: a second term of 0 * b2 would be NaN
    // where b2 is infinite.
    *y = 0.0 + (x[0] * 0.001) * inline_enth_changes(t).b1;
    return;
  }
  const double v[4] = {t, 0.0, x[0], x[1]};
  *y = inline_enth(v);
}

}  // namespace plain

#endif  // EWMIX_BENCH_PLAIN_ROUTINES_HPP
