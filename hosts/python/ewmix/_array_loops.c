/*
 * The Python package's array loops (see _array_loops.h).
 *
 * The broadcast is walked as rows along its last axis; each row is taken in
 * blocks of a few hundred points, each block in one pass while it is in the
 * cache (run_block): its inputs checked against the input rules, then
 * evaluated, then its errnos looked at. A row that is contiguous binary64
 * (numpy's usual layout) is read and written where it is; any other is
 * gathered into the block's scratch first. For the four properties a block
 * is one call of the array code (the caller's environment checked once for
 * the block); for a routine the package names no property of, one call of
 * the exported routine per point.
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
#include <stdint.h>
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

/* A block's operands, each as binary64s one after another: the caller's
 * own memory where its row is such (native, aligned, unit stride), else
 * gathered here; and the results, the rules and errnos of its points. */
typedef struct {
  double t[BLOCK], x1[BLOCK], x2[BLOCK], result[BLOCK];
  int errnos[BLOCK];
  int32_t broken[BLOCK];
} block_scratch;

/* Where no temperature is taken: zeros, which pass its (open) bounds. */
static const double no_temperature[BLOCK];

static int contiguous(const char *p, int64_t step) {
  return step == (int64_t)sizeof(double) && (uintptr_t)p % sizeof(double) == 0;
}

/* n values from p at byte steps, as contiguous binary64s: p itself where it
 * is one, else copied into `buffer`. */
static const double *operand(const char *p, int64_t step, int64_t n, double *buffer) {
  if (contiguous(p, step)) return (const double *)(const void *)p;
  for (int64_t i = 0; i < n; ++i) buffer[i] = load(p + i * step);
  return buffer;
}

/* Whether any point of a block breaks a rule: first every bound tested at
 * once over the whole block, with no branch, by the array code
 * (ewmix_array_inside); nearly every block passes whole and costs only that
 * one test. A block that fails it is then looked at two points at a time
 * (GCC's and Clang's vector types: SSE2 on x86, NEON on ARM, plain code
 * elsewhere), rule by rule. The bounds are made ready once per call. */
typedef double pair_of_doubles __attribute__((vector_size(16)));
typedef int64_t pair_of_masks __attribute__((vector_size(16)));

typedef struct {
  pair_of_doubles low, high, tolerance, one;
  pair_of_masks magnitude;
  /* The rules' temperatures (without a temperature: bounds no value
   * breaks). */
  pair_of_doubles t_at_or_below, t_low, t_high;
  /* A sound point's box: T >= the larger of t_low and the binary64 just
   * above t_at_or_below (one comparison for two), T <= t_high, the
   * fractions' bounds and the sum's tolerance. */
  double box[5];
} bounds;

static bounds ready_bounds(const ewmix_loops_rules *rules, int has_t) {
  const double above = nextafter(rules->t_at_or_below, INFINITY);
  const double sound_low = !has_t ? -INFINITY : above > rules->t_low ? above : rules->t_low;
  const double t_high = has_t ? rules->t_high : INFINITY;
  const double at_or_below = has_t ? rules->t_at_or_below : -INFINITY;
  const double t_low = has_t ? rules->t_low : -INFINITY;
  const bounds b = {
      {rules->fraction_low, rules->fraction_low},
      {rules->fraction_high, rules->fraction_high},
      {rules->sum_tolerance, rules->sum_tolerance},
      {1.0, 1.0},
      {INT64_MAX, INT64_MAX},
      {at_or_below, at_or_below},
      {t_low, t_low},
      {t_high, t_high},
      {sound_low, t_high, rules->fraction_low, rules->fraction_high, rules->sum_tolerance}};
  return b;
}

/* A block's operands for the check, each n contiguous values. */
typedef struct {
  const double *t, *x1, *x2;
} block_operands;

/* The comparisons' masks of two lanes, and what is done with them: on x86
 * SSE2's own (GCC's generic vector code turns each mask into integers and
 * back there), elsewhere GCC's and Clang's vector types. */
#if defined(__SSE2__)
typedef __m128d pair_mask;
static inline pair_mask at_most(pair_of_doubles a, pair_of_doubles b) {
  return _mm_cmple_pd((__m128d)a, (__m128d)b);
}
static inline pair_mask both(pair_mask a, pair_mask b) { return _mm_and_pd(a, b); }
/* Bit k set for each lane k whose mask is set. */
static inline int lanes_set(pair_mask m) { return _mm_movemask_pd(m); }
#else
typedef pair_of_masks pair_mask;
static inline pair_mask at_most(pair_of_doubles a, pair_of_doubles b) { return a <= b; }
static inline pair_mask both(pair_mask a, pair_mask b) { return a & b; }
static inline int lanes_set(pair_mask m) { return (m[0] != 0) | (m[1] != 0) << 1; }
#endif

/* Two points' masks, for telling the rules apart: T at or below zero, T in
 * the checked range, both fractions in [low, high], and their sum 1 within
 * the tolerance. A NaN fails every test. */
typedef struct {
  pair_mask at_or_below, checked, in_unit, sum_one;
} pair_tests;

static inline pair_of_doubles two(const double *p) {
  pair_of_doubles v;
  memcpy(&v, p, sizeof v);
  return v;
}

/* The tests of points 0 and 1 of t, x1, x2. */
static inline pair_tests pair_rules(const bounds *b, const double *t, const double *x1,
                                    const double *x2) {
  const pair_of_doubles pt = two(t), p1 = two(x1), p2 = two(x2);
  const pair_of_doubles off_one =
      (pair_of_doubles)((pair_of_masks)(p1 + p2 - b->one) & b->magnitude);
  pair_tests r;
  r.at_or_below = at_most(pt, b->t_at_or_below);
  r.checked = both(at_most(b->t_low, pt), at_most(pt, b->t_high));
  r.in_unit = both(both(at_most(b->low, p1), at_most(p1, b->high)),
                   both(at_most(b->low, p2), at_most(p2, b->high)));
  r.sum_one = at_most(off_one, b->tolerance);
  return r;
}

/* The last point of an odd count twice, as a pair. */
typedef struct {
  double t[2], x1[2], x2[2];
} last_twice;

static last_twice last_point_twice(const block_operands *in, int64_t n) {
  const last_twice l = {
      {in->t[n - 1], in->t[n - 1]}, {in->x1[n - 1], in->x1[n - 1]}, {in->x2[n - 1], in->x2[n - 1]}};
  return l;
}

/* The block's one test, in the widest vector registers the processor has
 * (the array code's copies); a NaN is outside. */
static int any_out_of_bounds(const bounds *b, int64_t n, const block_operands *in) {
  return !ewmix_array_inside(n, in->t, in->x1, in->x2, b->box);
}

/* The rules of the two points of `r` as EWMIX_LOOPS_* bits, as the
 * package's per-point check (and ewmix-props) tell them: T at or below
 * zero, else outside the checked range (a NaN temperature is); a fraction
 * outside [low, high] (a NaN one is); their sum not 1 (a NaN sum is not). */
static inline void rule_bits(pair_tests r, int32_t *broken, int count) {
  const int below = lanes_set(r.at_or_below), checked = lanes_set(r.checked);
  const int in_unit = lanes_set(r.in_unit), sum_one = lanes_set(r.sum_one);
  for (int k = 0; k < count; ++k) {
    const int b = below >> k & 1, c = checked >> k & 1;
    broken[k] = b * EWMIX_LOOPS_T_AT_OR_BELOW_ZERO + (1 - (b | c)) * EWMIX_LOOPS_T_OUTSIDE_CHECKED +
                (1 - (in_unit >> k & 1)) * EWMIX_LOOPS_FRACTION_OUTSIDE +
                (1 - (sum_one >> k & 1)) * EWMIX_LOOPS_SUM_NOT_ONE;
  }
}

/* The rules each point of points [start, end) breaks, into broken[]. */
static void tell_rules(const bounds *b, const block_operands *in, int64_t start, int64_t end,
                       int32_t *broken) {
  const int64_t full = start + ((end - start) & ~(int64_t)1);
  for (int64_t i = start; i < full; i += 2) {
    rule_bits(pair_rules(b, in->t + i, in->x1 + i, in->x2 + i), broken + i, 2);
  }
  if (full < end) {
    const last_twice l = last_point_twice(in, end);
    rule_bits(pair_rules(b, l.t, l.x1, l.x2), broken + full, 1);
  }
}

/* The rules each point of a block breaks, into broken[]; whether any does.
 * A block that passes the bounds whole is done with that one test; one that
 * does not is tested again in pieces, and only the points of a piece that
 * fails are told apart rule by rule (flagged points come in runs). */
enum { PIECE = 32 };

static int block_rules(const bounds *b, int64_t n, const block_operands *in, int32_t *broken) {
  if (!any_out_of_bounds(b, n, in)) return 0;
  for (int64_t start = 0; start < n; start += PIECE) {
    const int64_t end = n - start < PIECE ? n : start + PIECE;
    const block_operands piece = {in->t + start, in->x1 + start, in->x2 + start};
    if (!any_out_of_bounds(b, end - start, &piece)) {
      memset(broken + start, 0, sizeof broken[0] * (size_t)(end - start));
    } else {
      tell_rules(b, in, start, end, broken);
    }
  }
  /* The box and the rules agree; the answer is the rules' all the same. */
  int32_t any = 0;
  for (int64_t j = 0; j < n; ++j) any |= broken[j];
  return any != 0;
}

typedef struct {
  ewmix_loops_flag *flags;
  int64_t capacity;
  int64_t count;
  ewmix_loops_counts counts;
} flag_list;

/* The flags of a block's points that broke a rule (`broken`, NULL: none
 * did) or set errno (`errnos`, NULL: none did), in order; `first` is the
 * block's first flat index. */
static void note_block(flag_list *list, int64_t first, int64_t n, const int32_t *broken,
                       const int *errnos) {
  for (int64_t j = 0; j < n; ++j) {
    const int32_t rules = broken != NULL ? broken[j] : 0;
    const int error = errnos != NULL ? errnos[j] : 0;
    if ((rules | error) == 0) continue;
    ewmix_loops_flag *flag = &list->flags[list->count++];
    flag->index = first + j;
    flag->rules = rules;
    flag->error = error;
    for (int bit = 0; bit < EWMIX_LOOPS_RULES; ++bit) list->counts.rules[bit] += (rules >> bit) & 1;
    list->counts.errors += error != 0;
  }
}

/* The block through the array code, in one call over its contiguous
 * operands; whether any point set errno (then in errnos[]). */
static int evaluate_by_array_code(int32_t property, int64_t n, const block_operands *in,
                                  double *out, int *errnos) {
  switch (property) {
    case EWMIX_LOOPS_PROPERTY_MEAN_MOLAR_MASS:
      ewmix_array_mean_molar_mass(n, in->x1, 1, in->x2, 1, out, 1);
      return 0;
    case EWMIX_LOOPS_PROPERTY_DENSITY:
      ewmix_array_density(n, in->x1, 1, in->x2, 1, out, 1);
      return 0;
    case EWMIX_LOOPS_PROPERTY_ENTHALPY:
      ewmix_array_enthalpy(n, in->t, 1, in->x1, 1, in->x2, 1, out, 1);
      return 0;
    default:
      return ewmix_array_viscosity(n, in->t, 1, in->x1, 1, in->x2, 1, out, 1, errnos, 1) != 0;
  }
}

/* The block one exported routine call per point, each point laid out as
 * every host of the tree lays out one (ewmix_point_layout.h), and as the
 * package's per-point calls do; whether any point set errno. */
static int evaluate_by_routine(const ewmix_loops_call *call, int64_t n, const block_operands *in,
                               double *out, int *errnos) {
  const int64_t *positions = call->takes_t ? ewmix_point_three_inputs : ewmix_point_composition;
  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, 0.0, 0.0, 0.0);
  int any_errno = 0;
  for (int64_t i = 0; i < n; ++i) {
    xval[EWMIX_POINT_T] = in->t[i];
    xval[EWMIX_POINT_X1] = in->x1[i];
    xval[EWMIX_POINT_X2] = in->x2[i];
    double result = NAN;
    if (call->sets_errno) errno = 0;
    call->routine(xval, &ewmix_point_components, &result, &ewmix_point_components, positions,
                  ewmix_point_slot, NULL);
    if (call->sets_errno) {
      errnos[i] = errno;
      any_errno |= errnos[i];
    }
    out[i] = result;
  }
  return any_errno != 0;
}

/* Whether the n results written from out at byte steps may land on any of
 * the block's operands (the caller's own memory, where not gathered). */
static int writes_over(const char *out, int64_t out_step, int64_t n, const block_operands *in) {
  const uintptr_t last = (uintptr_t)(out + (n - 1) * out_step);
  const uintptr_t low = out_step >= 0 ? (uintptr_t)out : last;
  const uintptr_t high = (out_step >= 0 ? last : (uintptr_t)out) + sizeof(double);
  const double *operands[3] = {in->t, in->x1, in->x2};
  for (int k = 0; k < 3; ++k) {
    const uintptr_t start = (uintptr_t)operands[k];
    if (start < high && low < start + (uintptr_t)n * sizeof(double)) return 1;
  }
  return 0;
}

/* The n values at p in `buffer`, unless they are there already or are the
 * constant zeros. */
static const double *kept(const double *p, int64_t n, double *buffer) {
  if (p == buffer || p == no_temperature) return p;
  memcpy(buffer, p, sizeof *p * (size_t)n);
  return buffer;
}

/* n points (at most BLOCK) of one row, starting at flat index `first`: T
 * (NULL where the routine takes none), x(1) and x(2) (NULL: 1 - x(1)) at
 * their byte steps, the results into out (nothing written without a
 * routine), the flagged points onto the list: in one pass over the block's
 * operands while they are in the cache, with no copy of a contiguous row.
 * `b` is the call's bounds, NULL where no rule is checked. */
static void run_block(const ewmix_loops_call *call, const bounds *b, int64_t n, int64_t first,
                      const char *t, int64_t t_step, const char *x1, int64_t x1_step,
                      const char *x2, int64_t x2_step, char *out, int64_t out_step,
                      block_scratch *scratch, flag_list *list) {
  const int by_array_code = call->property != 0;
  block_operands in;
  in.t = t != NULL ? operand(t, t_step, n, scratch->t) : no_temperature;
  in.x1 = operand(x1, x1_step, n, scratch->x1);
  if (x2 != NULL) {
    in.x2 = operand(x2, x2_step, n, scratch->x2);
  } else {
    /* 1 - x(1), one subtraction, as the array code and the package's
     * per-point calls form it. */
    for (int64_t i = 0; i < n; ++i) scratch->x2[i] = 1.0 - in.x1[i];
    in.x2 = scratch->x2;
  }
  /* Results written over the caller's inputs (out= one of them, or a view
   * of the same memory) are computed from a copy of the block's inputs,
   * read whole before any is written, as the check reads them after. */
  const int write = call->routine != NULL;
  if (write && writes_over(out, out_step, n, &in)) {
    in.t = kept(in.t, n, scratch->t);
    in.x1 = kept(in.x1, n, scratch->x1);
    in.x2 = kept(in.x2, n, scratch->x2);
  }
  int errors = 0;
  if (write) {
    const int direct = contiguous(out, out_step);
    double *results = direct ? (double *)(void *)out : scratch->result;
    errors = by_array_code
                 ? evaluate_by_array_code(call->property, n, &in, results, scratch->errnos)
                 : evaluate_by_routine(call, n, &in, results, scratch->errnos);
    errors = errors && call->sets_errno;
    if (!direct) {
      for (int64_t i = 0; i < n; ++i) store(out + i * out_step, results[i]);
    }
  }
  /* The rules are checked after the values, while the block's inputs are
   * in the cache: before them, the check would wait for memory that the
   * kernel's arithmetic otherwise overlaps. */
  const int broke = b != NULL && block_rules(b, n, &in, scratch->broken);
  if (broke || errors) {
    note_block(list, first, n, broke ? scratch->broken : NULL, errors ? scratch->errnos : NULL);
  }
}

int64_t ewmix_loops_evaluate(const ewmix_loops_call *call, int64_t *position,
                             ewmix_loops_flag *flags, int64_t capacity) {
  flag_list list = {flags, capacity, 0, {{0, 0, 0, 0}, 0}};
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

  block_scratch scratch;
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
      run_block(call, checked, n, row_start + done, bt, t_step, bx1, x1_step, bx2, x2_step,
                out + done * out_step, out_step, &scratch, &list);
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
  if (call->counts != NULL) {
    for (int bit = 0; bit < EWMIX_LOOPS_RULES; ++bit) {
      call->counts->rules[bit] += list.counts.rules[bit];
    }
    call->counts->errors += list.counts.errors;
  }
  return list.count;
}
