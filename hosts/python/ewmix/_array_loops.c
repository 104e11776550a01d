/*
 * The Python package's array loops (see _array_loops.h).
 *
 * The broadcast is walked as rows along its last axis; each row is taken in
 * blocks of a few hundred points: the block is evaluated, then its inputs and
 * errnos are checked against the input rules. The evaluation of a block is
 * one function, evaluate_block, so that the way a block is computed is a
 * change in one place: for the four properties, one call of the array code
 * over the block's gathered inputs (the caller's environment checked once
 * for the block); for a routine the package names no property of, one call
 * of the exported routine per point.
 */
#include "_array_loops.h"
#include "arrays/ewmix_arrays.h"
#include "ewmix_point_layout.h"

#include <errno.h>
#include <fenv.h>
#include <math.h>
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(_WIN32)
#include <windows.h>

/* The DLL's entry point, with no C runtime start-up before it (as
 * ewmix.dll's): nothing to prepare, and no thread notices wanted. */
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
#endif
#include <stddef.h>
#include <string.h>

enum { BLOCK = 256 };

/* The caller's floating-point status flags, kept over a call and put back.
 * On x86 the arithmetic is SSE2's, whose flags are MXCSR's six low bits:
 * read and written there directly, the controls left as they are (the
 * routines keep the caller's), rather than through the C runtime, some of
 * whose fesetexceptflag (MinGW's) rewrite more of MXCSR than the flags. */
#if defined(__SSE2__)
typedef unsigned int status_flags;
enum { MXCSR_FLAGS = 0x3f };
static status_flags save_flags(void) { return _mm_getcsr() & MXCSR_FLAGS; }
static void restore_flags(status_flags flags) {
  _mm_setcsr((_mm_getcsr() & ~(unsigned int)MXCSR_FLAGS) | flags);
}
#else
typedef fexcept_t status_flags;
static status_flags save_flags(void) {
  fexcept_t flags;
  fegetexceptflag(&flags, FE_ALL_EXCEPT);
  return flags;
}
static void restore_flags(status_flags flags) { fesetexceptflag(&flags, FE_ALL_EXCEPT); }
#endif

static double load(const char *p) {
  double value;
  memcpy(&value, p, sizeof value);
  return value;
}

static void store(char *p, double value) { memcpy(p, &value, sizeof value); }

/* A block's inputs, gathered contiguous as they are read for the calls, so
 * that the rules' check runs over them as a vector loop. */
typedef struct {
  /* One more than a block, for an odd count's pair (pad_to_pairs). */
  double t[BLOCK + 1], x1[BLOCK + 1], x2[BLOCK + 1];
  int errnos[BLOCK];
  int any_errno;
} block_inputs;

/* n points (at most BLOCK) of one row: T (if the routine takes it), x(1)
 * and x(2) (NULL: 1 - x(1)) at their strides, the result into out; the
 * inputs, and the errno each point left where the routine sets errno, into
 * `seen`. Each point is laid out as every host of the tree lays out one
 * (ewmix_point_layout.h), and as the package's per-point calls do. */
/* The block through the array code: its gathered inputs, contiguous, in
 * one call; the results and errnos back to their places. */
static void evaluate_block_by_array_code(const ewmix_loops_call *call, int64_t n, char *out,
                                         int64_t out_step, block_inputs *seen) {
  double result[BLOCK];
  int any_errno = 0;
  switch (call->property) {
    case EWMIX_LOOPS_PROPERTY_MEAN_MOLAR_MASS:
      ewmix_array_mean_molar_mass(n, seen->x1, 1, seen->x2, 1, result, 1);
      break;
    case EWMIX_LOOPS_PROPERTY_DENSITY:
      ewmix_array_density(n, seen->x1, 1, seen->x2, 1, result, 1);
      break;
    case EWMIX_LOOPS_PROPERTY_ENTHALPY:
      ewmix_array_enthalpy(n, seen->t, 1, seen->x1, 1, seen->x2, 1, result, 1);
      break;
    default:
      any_errno = ewmix_array_viscosity(n, seen->t, 1, seen->x1, 1, seen->x2, 1, result, 1,
                                        seen->errnos, 1) != 0;
      break;
  }
  for (int64_t i = 0; i < n; ++i) store(out + i * out_step, result[i]);
  seen->any_errno = call->sets_errno ? any_errno : 0;
}

static void evaluate_block(const ewmix_loops_call *call, int64_t n, const char *t, int64_t t_step,
                           const char *x1, int64_t x1_step, const char *x2, int64_t x2_step,
                           char *out, int64_t out_step, block_inputs *seen) {
  if (call->routine != NULL && call->property != 0) {
    for (int64_t i = 0; i < n; ++i) {
      seen->t[i] = t != NULL ? load(t + i * t_step) : 0.0;
      const double x_ethanol = load(x1 + i * x1_step);
      seen->x1[i] = x_ethanol;
      seen->x2[i] = x2 != NULL ? load(x2 + i * x2_step) : 1.0 - x_ethanol;
    }
    evaluate_block_by_array_code(call, n, out, out_step, seen);
    return;
  }
  const int64_t *positions = call->takes_t ? ewmix_point_three_inputs : ewmix_point_composition;
  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, 0.0, 0.0, 0.0);
  int any_errno = 0;
  for (int64_t i = 0; i < n; ++i) {
    if (t != NULL) xval[EWMIX_POINT_T] = load(t + i * t_step);
    const double x_ethanol = load(x1 + i * x1_step);
    xval[EWMIX_POINT_X1] = x_ethanol;
    xval[EWMIX_POINT_X2] = x2 != NULL ? load(x2 + i * x2_step) : 1.0 - x_ethanol;
    seen->t[i] = xval[EWMIX_POINT_T];
    seen->x1[i] = xval[EWMIX_POINT_X1];
    seen->x2[i] = xval[EWMIX_POINT_X2];
    if (call->routine == NULL) continue; /* the rules alone */
    double result = NAN;
    if (call->sets_errno) errno = 0;
    call->routine(xval, &ewmix_point_components, &result, &ewmix_point_components, positions,
                  ewmix_point_slot, NULL);
    if (call->sets_errno) {
      seen->errnos[i] = errno;
      any_errno |= seen->errnos[i];
    }
    store(out + i * out_step, result);
  }
  seen->any_errno = any_errno;
}

/* Whether any point of the block may break a rule: every bound tested at
 * once, two points at a time, with no branch (GCC's and Clang's vector
 * types: SSE2 on x86, NEON on ARM, plain code elsewhere). The test is
 * conservative: a point that breaks a rule always fails it (a NaN fails
 * every comparison), and a block that fails is then looked at point by
 * point, rule by rule; nearly every block passes whole and costs only this.
 * The bounds are made ready once per call (see ready_bounds). */
typedef double pair_of_doubles __attribute__((vector_size(16)));
typedef int64_t pair_of_masks __attribute__((vector_size(16)));

typedef struct {
  pair_of_doubles t_low, t_high, low, high, tolerance, one;
  pair_of_masks magnitude;
} bounds;

/* T sound is T > t_at_or_below and T >= t_low, and so T >= the larger of
 * t_low and the binary64 just above t_at_or_below: one comparison for two.
 * Without a temperature its bounds pass any value. */
static bounds ready_bounds(const ewmix_loops_rules *rules, int has_t) {
  const double above = nextafter(rules->t_at_or_below, INFINITY);
  const double t_low = !has_t ? -INFINITY : above > rules->t_low ? above : rules->t_low;
  const double t_high = has_t ? rules->t_high : INFINITY;
  const bounds b = {{t_low, t_low},
                    {t_high, t_high},
                    {rules->fraction_low, rules->fraction_low},
                    {rules->fraction_high, rules->fraction_high},
                    {rules->sum_tolerance, rules->sum_tolerance},
                    {1.0, 1.0},
                    {INT64_MAX, INT64_MAX}};
  return b;
}

/* -1 for each of points i and i + 1 that passes every bound, else 0. */
static inline pair_of_masks sound_pair(const bounds *b, const block_inputs *seen, int64_t i) {
  pair_of_doubles t, x1, x2;
  memcpy(&t, &seen->t[i], sizeof t);
  memcpy(&x1, &seen->x1[i], sizeof x1);
  memcpy(&x2, &seen->x2[i], sizeof x2);
  /* |x1 + x2 - 1|, the sign bit cleared. */
  const pair_of_doubles off_one =
      (pair_of_doubles)((pair_of_masks)(x1 + x2 - b->one) & b->magnitude);
  return (t >= b->t_low) & (t <= b->t_high) & (b->low <= x1) & (x1 <= b->high) & (b->low <= x2) &
         (x2 <= b->high) & (off_one <= b->tolerance);
}

/* A block of an odd count is tested with its last point twice. */
static void pad_to_pairs(int64_t n, block_inputs *seen) {
  if (n & 1) {
    seen->t[n] = seen->t[n - 1];
    seen->x1[n] = seen->x1[n - 1];
    seen->x2[n] = seen->x2[n - 1];
  }
}

static int any_out_of_bounds(const bounds *b, int64_t n, const block_inputs *seen) {
  /* The pairs that pass are counted (a sum, rather than a running AND,
   * keeps the loop in vector registers). */
  pair_of_masks passed = {0, 0};
  for (int64_t i = 0; i < n; i += 2) passed += sound_pair(b, seen, i);
  const int64_t pairs = (n + 1) / 2;
  return !((passed[0] == -pairs) & (passed[1] == -pairs));
}

/* The rules a point that failed a bound breaks, as the package's
 * per-point check (and ewmix-props) have them: a NaN temperature is outside
 * the checked range, a NaN fraction is outside [0, 1] and its sum is not 1. */
static int32_t broken_rules(const ewmix_loops_rules *rules, int has_t, double t, double x1,
                            double x2) {
  int32_t broken = 0;
  if (has_t) {
    if (t <= rules->t_at_or_below) {
      broken |= EWMIX_LOOPS_T_AT_OR_BELOW_ZERO;
    } else if (!(rules->t_low <= t && t <= rules->t_high)) {
      broken |= EWMIX_LOOPS_T_OUTSIDE_CHECKED;
    }
  }
  if (!(rules->fraction_low <= x1 && x1 <= rules->fraction_high && rules->fraction_low <= x2 &&
        x2 <= rules->fraction_high)) {
    broken |= EWMIX_LOOPS_FRACTION_OUTSIDE;
  }
  if (!(fabs(x1 + x2 - 1.0) <= rules->sum_tolerance)) broken |= EWMIX_LOOPS_SUM_NOT_ONE;
  return broken;
}

typedef struct {
  ewmix_loops_flag *flags;
  int64_t capacity;
  int64_t count;
} flag_list;

static void note(flag_list *list, int64_t index, int32_t rules, int error) {
  ewmix_loops_flag *flag = &list->flags[list->count++];
  flag->index = index;
  flag->rules = rules;
  flag->error = error;
}

/* The flagged points of a block just evaluated, starting at flat index
 * `first`; `b` the call's bounds, NULL where no rule is checked. A block
 * that fails the bounds is gone through pair by pair, and only a point that
 * fails them is looked at rule by rule. */
static void check_block(const ewmix_loops_call *call, const bounds *b, int64_t n, int64_t first,
                        block_inputs *seen, flag_list *list) {
  if (b != NULL) pad_to_pairs(n, seen);
  const int suspects = b != NULL && any_out_of_bounds(b, n, seen);
  const int errors = call->sets_errno && seen->any_errno != 0;
  if (!suspects && !errors) return;
  const pair_of_masks all_sound = {-1, -1};
  for (int64_t i = 0; i < n; i += 2) {
    const pair_of_masks sound = suspects ? sound_pair(b, seen, i) : all_sound;
    if ((sound[0] & sound[1]) != 0 && !errors) continue;
    for (int64_t k = 0; k < 2 && i + k < n; ++k) {
      const int64_t j = i + k;
      const int error = errors ? seen->errnos[j] : 0;
      if (sound[k] != 0 && error == 0) continue;
      const int32_t broken = sound[k] != 0 ? 0
                                           : broken_rules(call->rules, call->t != NULL, seen->t[j],
                                                          seen->x1[j], seen->x2[j]);
      if (broken != 0 || error != 0) note(list, first + j, broken, error);
    }
  }
}

int64_t ewmix_loops_evaluate(const ewmix_loops_call *call, int64_t *position,
                             ewmix_loops_flag *flags, int64_t capacity) {
  flag_list list = {flags, capacity, 0};
  enum { MAX_DIMS = 64 }; /* numpy's own limit */
  const int ndim = call->ndim;
  if (ndim < 0 || ndim > MAX_DIMS || capacity < BLOCK) return -1;
  int64_t size = 1;
  for (int d = 0; d < ndim; ++d) size *= call->shape[d];
  if (*position < 0 || *position >= size) return 0;

  const status_flags caller_flags = save_flags();

  /* The last axis is the row (a 0-d call is one row of one point); the
   * others are counted through as an odometer, each operand's start moved
   * by its strides. The walk starts at the row and place of *position. */
  const int64_t row_length = ndim > 0 ? call->shape[ndim - 1] : 1;
  const int64_t t_step = call->t != NULL && ndim > 0 ? call->t_strides[ndim - 1] : 0;
  const int64_t x1_step = ndim > 0 ? call->x1_strides[ndim - 1] : 0;
  const int64_t x2_step = call->x2 != NULL && ndim > 0 ? call->x2_strides[ndim - 1] : 0;
  const int64_t out_step = ndim > 0 ? call->out_strides[ndim - 1] : 0;
  int64_t counter[MAX_DIMS] = {0};
  const char *t = call->t;
  const char *x1 = call->x1;
  const char *x2 = call->x2;
  char *out = call->out;
  int64_t row_start = *position - *position % row_length;
  int64_t rest = row_start / row_length;
  for (int d = ndim - 2; d >= 0; --d) {
    counter[d] = rest % call->shape[d];
    rest /= call->shape[d];
    if (t != NULL) t += counter[d] * call->t_strides[d];
    x1 += counter[d] * call->x1_strides[d];
    if (x2 != NULL) x2 += counter[d] * call->x2_strides[d];
    out += counter[d] * call->out_strides[d];
  }
  int64_t done = *position - row_start;

  block_inputs seen;
  bounds call_bounds;
  const bounds *checked = NULL;
  if (call->rules != NULL) {
    call_bounds = ready_bounds(call->rules, call->t != NULL);
    checked = &call_bounds;
  }
  /* Until every point is done, or the flag list has no room left for a
   * whole block's flags. */
  while (row_start < size && list.count <= capacity - BLOCK) {
    for (; done < row_length && list.count <= capacity - BLOCK; done += BLOCK) {
      const int64_t n = row_length - done < BLOCK ? row_length - done : BLOCK;
      const char *bt = t != NULL ? t + done * t_step : NULL;
      const char *bx1 = x1 + done * x1_step;
      const char *bx2 = x2 != NULL ? x2 + done * x2_step : NULL;
      evaluate_block(call, n, bt, t_step, bx1, x1_step, bx2, x2_step, out + done * out_step,
                     out_step, &seen);
      if (call->rules != NULL || call->sets_errno) {
        check_block(call, checked, n, row_start + done, &seen, &list);
      }
    }
    if (done < row_length) break;
    /* The next row: the odometer over the axes before the last. */
    row_start += row_length;
    done = 0;
    for (int d = ndim - 2; d >= 0; --d) {
      if (t != NULL) t += call->t_strides[d];
      x1 += call->x1_strides[d];
      if (x2 != NULL) x2 += call->x2_strides[d];
      out += call->out_strides[d];
      if (++counter[d] < call->shape[d]) break;
      counter[d] = 0;
      if (t != NULL) t -= call->t_strides[d] * call->shape[d];
      x1 -= call->x1_strides[d] * call->shape[d];
      if (x2 != NULL) x2 -= call->x2_strides[d] * call->shape[d];
      out -= call->out_strides[d] * call->shape[d];
    }
  }
  *position = row_start + done < size ? row_start + done : size;

  restore_flags(caller_flags);
  return list.count;
}
