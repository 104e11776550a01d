/*
 * The rules of input the correlations give no meaning to, over the points of
 * one block of an array call from JavaScript: for each rule, the points that
 * break it. The compares run here, in the module, where they cost a fraction
 * of what the same compares cost in JavaScript, and without a branch per
 * point; the package then takes each rule's list of points as it is and
 * writes the warnings' texts. The thresholds are the package's (from
 * data/input-rules.json), passed in with each block, so that the rules stay
 * written in one place.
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

#define EWMIX_JS_EXPORT(name) __attribute__((export_name(name), used))

enum { rule_count = 4 };

struct rules {
  double t_not_above, t_low, t_high, fraction_low, fraction_high, tolerance;
};

/* The block's inputs, as ewmix_points reads them. */
struct inputs {
  const double *t, *x1, *x2;
  int32_t t_step, x1_step, x2_step;
};

/* Per rule, the indices of the points that break it and their number; and
 * the number of points that break any. */
struct findings {
  int32_t *list[rule_count];
  int32_t n[rule_count];
  int32_t any;
};

/* The rules one point breaks, into broken[]; whether it breaks any. */
static inline int32_t point(const struct rules *k, int has_t, double temperature, double a,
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
static inline void one_point(const struct rules *k, const struct inputs *in, int32_t j,
                             struct findings *f) {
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

/* Whether both points of a pair pass every rule, in the two lanes at once:
 * the same compares (and the same binary64 sum and difference) as point(). */
static inline int pair_passes(const struct rules *k, v128_t t, v128_t a, v128_t b) {
  const v128_t low = wasm_f64x2_splat(k->fraction_low);
  const v128_t high = wasm_f64x2_splat(k->fraction_high);
  const v128_t sum_off =
      wasm_f64x2_abs(wasm_f64x2_sub(wasm_f64x2_add(a, b), wasm_f64x2_splat(1.0)));
  v128_t ok = wasm_f64x2_gt(t, wasm_f64x2_splat(k->t_not_above));
  ok = wasm_v128_and(ok, wasm_f64x2_ge(t, wasm_f64x2_splat(k->t_low)));
  ok = wasm_v128_and(ok, wasm_f64x2_le(t, wasm_f64x2_splat(k->t_high)));
  ok = wasm_v128_and(ok, wasm_v128_and(wasm_f64x2_ge(a, low), wasm_f64x2_le(a, high)));
  ok = wasm_v128_and(ok, wasm_v128_and(wasm_f64x2_ge(b, low), wasm_f64x2_le(b, high)));
  ok = wasm_v128_and(ok, wasm_f64x2_le(sum_off, wasm_f64x2_splat(k->tolerance)));
  return !wasm_v128_any_true(wasm_v128_not(ok));
}

/*
 * `count` points, read with the steps of ewmix_points. The indices of the
 * points that break rule r go to flagged[r * count ...], in order, and their
 * number to counts[r]; returns the number of points that break any. Where
 * every input is one value for all points (a step of 0) or one after
 * another (1), the common array call, pairs of points that break nothing
 * are passed over in one test (without a temperature, t_high stands in for
 * it there, and passes, or the points' own tests decide); a pair that does
 * not pass is looked at point by point.
 */
EWMIX_JS_EXPORT("ewmix_rule_points")
int32_t ewmix_rule_points(int32_t count, const double *t, int32_t t_step, const double *x1,
                          int32_t x1_step, const double *x2, int32_t x2_step, double t_not_above,
                          double t_low, double t_high, double fraction_low, double fraction_high,
                          double tolerance, int32_t *flagged, int32_t *counts) {
  const struct rules k = {t_not_above, t_low, t_high, fraction_low, fraction_high, tolerance};
  const struct inputs in = {t, x1, x2, t_step, x1_step, x2_step};
  struct findings f = {
      {flagged, flagged + count, flagged + 2 * count, flagged + 3 * count}, {0, 0, 0, 0}, 0};
  int32_t i = 0;
  if ((t == NULL || t_step == 0 || t_step == 1) && (x1_step == 0 || x1_step == 1) &&
      (x2 == NULL || x2_step == 0 || x2_step == 1)) {
    const v128_t one = wasm_f64x2_splat(1.0);
    for (; i + 2 <= count; i += 2) {
      const v128_t a = x1_step != 0 ? wasm_v128_load(x1 + i) : wasm_f64x2_splat(x1[0]);
      const v128_t b = x2 == NULL     ? wasm_f64x2_sub(one, a)
                       : x2_step != 0 ? wasm_v128_load(x2 + i)
                                      : wasm_f64x2_splat(x2[0]);
      const v128_t temperature = t == NULL     ? wasm_f64x2_splat(t_high)
                                 : t_step != 0 ? wasm_v128_load(t + i)
                                               : wasm_f64x2_splat(t[0]);
      if (pair_passes(&k, temperature, a, b)) continue;
      one_point(&k, &in, i, &f);
      one_point(&k, &in, i + 1, &f);
    }
  }
  for (; i < count; ++i) one_point(&k, &in, i, &f);
  for (int r = 0; r < rule_count; ++r) counts[r] = f.n[r];
  return f.any;
}
