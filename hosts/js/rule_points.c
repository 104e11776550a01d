/*
 * The rules of input the correlations give no meaning to, over the points of
 * one block of an array call from JavaScript: for each rule, the points that
 * break it. The compares run here, in the module, where they cost a fraction
 * of what the same compares cost in JavaScript, four points at a time in
 * lanes; the module's array loop runs them over each chunk of points right
 * after the chunk's calculation (wasm_points.cpp), and ewmix_rule_points
 * over a block on its own. The package then takes each rule's list of points
 * as it is and writes the warnings' texts. The thresholds are the package's
 * (from data/input-rules.json, set in its work area once, or passed with the
 * block), so that the rules stay written in one place.
 *
 * The rules, in order: T <= t_not_above; else T outside [t_low, t_high]; a
 * fraction outside [fraction_low, fraction_high]; |x1 + x2 - 1| above the
 * tolerance. Every compare with a NaN fails, so a NaN T is outside the
 * checked range and a NaN fraction outside [0, 1]. T null means no
 * temperature (no T rule is checked); x2 null means 1 - x1, one binary64
 * subtraction, as the property's loop takes it.
 */
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <wasm_simd128.h>

#include "rule_points.h"

#define EWMIX_JS_EXPORT(name) __attribute__((export_name(name), used))

enum { rule_count = EWMIX_JS_RULE_COUNT };

/* The rules one point breaks, into broken[]; whether it breaks any. */
static inline int32_t point(const struct ewmix_js_rules *k, int has_t, double temperature, double a,
                            double b, int32_t broken[rule_count]) {
  broken[0] = has_t & (temperature <= k->t_not_above);
  broken[1] = has_t & !broken[0] & !(temperature >= k->t_low & temperature <= k->t_high);
  broken[2] = !(a >= k->fraction_low & a <= k->fraction_high & b >= k->fraction_low &
                b <= k->fraction_high);
  broken[3] = !(fabs(a + b - 1.0) <= k->tolerance);
  return broken[0] | broken[1] | broken[2] | broken[3];
}

/* Point j on its own, read with the steps; its index kept in the list of
 * each rule it breaks. */
static inline void one_point(const struct ewmix_js_rules *k, const struct ewmix_js_inputs *in,
                             int32_t j, struct ewmix_js_findings *f) {
  const double a = in->x1[j * in->x1_step];
  const double b = in->x2 != NULL ? in->x2[j * in->x2_step] : 1.0 - a;
  const double temperature = in->t != NULL ? in->t[j * in->t_step] : 0.0;
  int32_t broken[rule_count];
  if (!point(k, in->t != NULL, temperature, a, b, broken)) return;
  ++f->any;
  for (int r = 0; r < rule_count; ++r) {
    f->list[r][f->n[r]] = j;
    f->n[r] += broken[r];
  }
}

/* The thresholds in both lanes, for the test of pairs of points; and the
 * least T that is above t_not_above and not below t_low (T > t means T >=
 * the next binary64 above t), so that the pass over the points tests both
 * rules' lower sides in one compare. */
struct pair_rules {
  v128_t t_not_above, t_low, t_high, fraction_low, fraction_high, one, tolerance, t_passes_from;
};

static inline struct pair_rules pair_rules_of(const struct ewmix_js_rules *k) {
  const double above = nextafter(k->t_not_above, INFINITY);
  const struct pair_rules p = {
      wasm_f64x2_splat(k->t_not_above),   wasm_f64x2_splat(k->t_low),
      wasm_f64x2_splat(k->t_high),        wasm_f64x2_splat(k->fraction_low),
      wasm_f64x2_splat(k->fraction_high), wasm_f64x2_splat(1.0),
      wasm_f64x2_splat(k->tolerance),     wasm_f64x2_splat(above > k->t_low ? above : k->t_low)};
  return p;
}

/* The lanes in which both points of a pair pass every rule (all ones
 * there): the compares of point() (and the same binary64 sum and
 * difference), the two fractions' four taken as two on the lesser and the
 * greater of them. pmin and pmax (one instruction each) return a where
 * either is NaN; a NaN x1 then fails its compare, and a NaN x2 makes the sum
 * NaN, which fails its own: a lane with a NaN never passes, and point() then
 * says which rule it breaks. */
static inline v128_t pair_passes(const struct pair_rules *k, v128_t t, v128_t a, v128_t b) {
  const v128_t sum_off = wasm_f64x2_abs(wasm_f64x2_sub(wasm_f64x2_add(a, b), k->one));
  v128_t ok = wasm_v128_and(wasm_f64x2_ge(t, k->t_passes_from), wasm_f64x2_le(t, k->t_high));
  ok = wasm_v128_and(ok, wasm_f64x2_ge(wasm_f64x2_pmin(a, b), k->fraction_low));
  ok = wasm_v128_and(ok, wasm_f64x2_le(wasm_f64x2_pmax(a, b), k->fraction_high));
  return wasm_v128_and(ok, wasm_f64x2_le(sum_off, k->tolerance));
}

static inline int all_pass(v128_t ok) { return wasm_i8x16_bitmask(ok) == 0xffff; }

/* The rules the two points of a pair (at i and i + 1) break, as point()
 * finds them, the compares in both lanes at once; each point's index kept in
 * the list of each rule it breaks, lane 0's first. has_t false: no
 * temperature (no T rule). */
static inline __attribute__((always_inline)) void pair_findings(const struct pair_rules *k,
                                                                int has_t, v128_t t, v128_t a,
                                                                v128_t b, int32_t i,
                                                                struct ewmix_js_findings *f) {
  const v128_t none = wasm_i64x2_splat(0);
  const v128_t at_or_below = has_t ? wasm_f64x2_le(t, k->t_not_above) : none;
  const v128_t checked = wasm_v128_and(wasm_f64x2_ge(t, k->t_low), wasm_f64x2_le(t, k->t_high));
  const v128_t outside = has_t ? wasm_v128_not(wasm_v128_or(at_or_below, checked)) : none;
  const v128_t in_unit = wasm_v128_and(
      wasm_v128_and(wasm_f64x2_ge(a, k->fraction_low), wasm_f64x2_le(a, k->fraction_high)),
      wasm_v128_and(wasm_f64x2_ge(b, k->fraction_low), wasm_f64x2_le(b, k->fraction_high)));
  const v128_t sum_one =
      wasm_f64x2_le(wasm_f64x2_abs(wasm_f64x2_sub(wasm_f64x2_add(a, b), k->one)), k->tolerance);
  const int32_t broken[rule_count] = {wasm_i64x2_bitmask(at_or_below), wasm_i64x2_bitmask(outside),
                                      wasm_i64x2_bitmask(wasm_v128_not(in_unit)),
                                      wasm_i64x2_bitmask(wasm_v128_not(sum_one))};
  for (int r = 0; r < rule_count; ++r) {
    if (broken[r] == 0) continue;
    f->list[r][f->n[r]] = i;
    f->n[r] += broken[r] & 1;
    f->list[r][f->n[r]] = i + 1;
    f->n[r] += broken[r] >> 1;
  }
  const int32_t any = broken[0] | broken[1] | broken[2] | broken[3];
  f->any += (any & 1) + (any >> 1);
}

/* Points i .. end - 1 of inputs that lie one after another (x2 and t null
 * or with a step of 1 too), four at a time where all four pass; returns
 * where it stopped, the points from there (at most three) for the caller.
 * has_t and has_x2 are constants where it is called, so that each of its
 * four forms tests nothing of them per point. */
static inline __attribute__((always_inline)) int32_t contiguous_points(
    const struct pair_rules *k, const struct ewmix_js_inputs *in, int has_t, int has_x2, int32_t i,
    int32_t end, struct ewmix_js_findings *f) {
  const double *t = in->t, *x1 = in->x1, *x2 = in->x2;
  for (; i + 4 <= end; i += 4) {
    const v128_t a0 = wasm_v128_load(x1 + i), a1 = wasm_v128_load(x1 + i + 2);
    const v128_t b0 = has_x2 ? wasm_v128_load(x2 + i) : wasm_f64x2_sub(k->one, a0);
    const v128_t b1 = has_x2 ? wasm_v128_load(x2 + i + 2) : wasm_f64x2_sub(k->one, a1);
    const v128_t t0 = has_t ? wasm_v128_load(t + i) : k->t_high;
    const v128_t t1 = has_t ? wasm_v128_load(t + i + 2) : k->t_high;
    const v128_t ok0 = pair_passes(k, t0, a0, b0), ok1 = pair_passes(k, t1, a1, b1);
    if (all_pass(wasm_v128_and(ok0, ok1))) continue;
    if (!all_pass(ok0)) pair_findings(k, has_t, t0, a0, b0, i, f);
    if (!all_pass(ok1)) pair_findings(k, has_t, t1, a1, b1, i + 2, f);
  }
  return i;
}

/* The pair of points at i and i + 1 of an input read with a step of 0 or
 * 1. */
static inline v128_t pair_at(const double *p, int32_t step, int32_t i) {
  return step != 0 ? wasm_v128_load(p + i) : wasm_f64x2_splat(p[0]);
}

/*
 * The points first .. first + count - 1 of `in` (indices from its start),
 * appended to the findings. Where every input is one value for all points
 * (a step of 0) or one after another (1), the common array call, the points
 * are tested in pairs, and those that break nothing are passed over in one
 * test (without a temperature, t_high stands in for it there, and passes);
 * the others, with any other steps, point by point.
 */
void ewmix_js_check_rules(const struct ewmix_js_rules *k, const struct ewmix_js_inputs *in,
                          int32_t first, int32_t count, struct ewmix_js_findings *found) {
  /* The findings in local variables while the points are looked at (the
   * compiler keeps them in registers: through the pointer, each store of an
   * index would make it read the lists' ends again). */
  struct ewmix_js_findings kept = *found;
  struct ewmix_js_findings *f = &kept;
  const double *t = in->t, *x1 = in->x1, *x2 = in->x2;
  const struct pair_rules pair = pair_rules_of(k);
  const int32_t end = first + count;
  int32_t i = first;
  const int t_along = t != NULL && in->t_step == 1, x2_along = x2 != NULL && in->x2_step == 1;
  if ((t == NULL || t_along) && in->x1_step == 1 && (x2 == NULL || x2_along)) {
    if (t_along && x2_along) {
      i = contiguous_points(&pair, in, 1, 1, i, end, f);
    } else if (t_along) {
      i = contiguous_points(&pair, in, 1, 0, i, end, f);
    } else if (x2_along) {
      i = contiguous_points(&pair, in, 0, 1, i, end, f);
    } else {
      i = contiguous_points(&pair, in, 0, 0, i, end, f);
    }
  } else if ((t == NULL || in->t_step == 0 || in->t_step == 1) &&
             (in->x1_step == 0 || in->x1_step == 1) &&
             (x2 == NULL || in->x2_step == 0 || in->x2_step == 1)) {
    for (; i + 2 <= end; i += 2) {
      const v128_t a = pair_at(x1, in->x1_step, i);
      const v128_t b = x2 == NULL ? wasm_f64x2_sub(pair.one, a) : pair_at(x2, in->x2_step, i);
      const v128_t temperature = t == NULL ? pair.t_high : pair_at(t, in->t_step, i);
      if (all_pass(pair_passes(&pair, temperature, a, b))) continue;
      pair_findings(&pair, t != NULL, temperature, a, b, i, f);
    }
  }
  for (; i < end; ++i) one_point(k, in, i, f);
  *found = kept;
}

/*
 * `count` points, read with the steps of ewmix_points, on their own (the
 * array call of mass fractions checks them before they become mole
 * fractions). The indices of the points that break rule r go to
 * flagged[r * count ...], in order, and their number to counts[r]; returns
 * the number of points that break any.
 */
EWMIX_JS_EXPORT("ewmix_rule_points")
int32_t ewmix_rule_points(int32_t count, const double *t, int32_t t_step, const double *x1,
                          int32_t x1_step, const double *x2, int32_t x2_step, double t_not_above,
                          double t_low, double t_high, double fraction_low, double fraction_high,
                          double tolerance, int32_t *flagged, int32_t *counts) {
  const struct ewmix_js_rules k = {t_not_above,  t_low,         t_high,
                                   fraction_low, fraction_high, tolerance};
  const struct ewmix_js_inputs in = {t, x1, x2, t_step, x1_step, x2_step};
  struct ewmix_js_findings f = ewmix_js_start_findings(flagged, count);
  ewmix_js_check_rules(&k, &in, 0, count, &f);
  for (int r = 0; r < rule_count; ++r) counts[r] = f.n[r];
  return f.any;
}
