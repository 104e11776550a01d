// Reference 10^x from MPFR: mpfr_exp10 rounds correctly to the requested
// precision, and with the exponent range of binary64 (emin -1073, emax 1024 in
// MPFR's [0.5, 1) convention) plus mpfr_subnormalize it rounds correctly into
// the subnormal range too, ties to even, overflow to +inf, underflow to +0.
#ifndef EWMIX_TESTS_SUPPORT_MPFR_ORACLE_HPP
#define EWMIX_TESTS_SUPPORT_MPFR_ORACLE_HPP

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/binary64.hpp"

namespace ewmix::testing {

struct OracleResult {
  double value;
  bool range_error;  // finite x, result overflowed or rounded to zero
};

// One per thread: MPFR's exponent range and flags are thread-local.
class Exp10Oracle {
 public:
  Exp10Oracle() {
    mpfr_init2(x_, 53);
    mpfr_init2(y_, 53);
  }
  // Also frees the calling thread's MPFR caches (constants such as log 10),
  // which would otherwise be lost when a worker thread ends.
  ~Exp10Oracle() {
    mpfr_clear(x_);
    mpfr_clear(y_);
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  }
  Exp10Oracle(const Exp10Oracle&) = delete;
  Exp10Oracle& operator=(const Exp10Oracle&) = delete;

  OracleResult operator()(double x) {
    const mpfr_exp_t old_min = mpfr_get_emin();
    const mpfr_exp_t old_max = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_set_d(x_, x, MPFR_RNDN);  // exact
    int inexact = mpfr_exp10(y_, x_, MPFR_RNDN);
    inexact = mpfr_subnormalize(y_, inexact, MPFR_RNDN);
    (void)inexact;
    const double v = mpfr_get_d(y_, MPFR_RNDN);  // exact: y_ is a binary64
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
    const bool finite_x = std::isfinite(x);
    return {v, finite_x && (std::isinf(v) || v == 0.0)};
  }

 private:
  mpfr_t x_, y_;
};

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_MPFR_ORACLE_HPP
