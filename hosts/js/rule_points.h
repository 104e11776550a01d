/*
 * The input rules' test over an array call's points (rule_points.c), for the
 * array loop of wasm_points.cpp, which runs it over each chunk of points
 * right after the chunk's calculation, while its inputs are still in the
 * first-level cache.
 */
#ifndef EWMIX_HOSTS_JS_RULE_POINTS_H
#define EWMIX_HOSTS_JS_RULE_POINTS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EWMIX_JS_RULE_COUNT 4

/* The thresholds, the package's (from data/input-rules.json). */
struct ewmix_js_rules {
  double t_not_above, t_low, t_high, fraction_low, fraction_high, tolerance;
};

/* The inputs as ewmix_points reads them: point j at t[j * t_step] and so on;
 * t null for no temperature, x2 null for 1 - x1. */
struct ewmix_js_inputs {
  const double *t, *x1, *x2;
  int32_t t_step, x1_step, x2_step;
};

/* Per rule, the indices of the points that break it and their number; and
 * the number of points that break any. */
struct ewmix_js_findings {
  int32_t *list[EWMIX_JS_RULE_COUNT];
  int32_t n[EWMIX_JS_RULE_COUNT];
  int32_t any;
};

/* Findings of a block of `count` points whose lists are at lists + r * count,
 * none found yet. */
static inline struct ewmix_js_findings ewmix_js_start_findings(int32_t *lists, int32_t count) {
  struct ewmix_js_findings f = {
      {lists, lists + count, lists + 2 * count, lists + 3 * count}, {0, 0, 0, 0}, 0};
  return f;
}

/* What an array call asks ewmix_points to test, set up once by the package:
 * the thresholds, and where a block's findings go (for a block of `count`
 * points, the indices that break rule r at broken + r * count, their number
 * at counts[r], the number of points that break any at counts[4]). */
struct ewmix_js_rule_check {
  struct ewmix_js_rules rules;
  int32_t *broken;
  int32_t *counts;
};

/* The points first .. first + count - 1 of `in` (indices from its start),
 * appended to `f`. */
void ewmix_js_check_rules(const struct ewmix_js_rules *k, const struct ewmix_js_inputs *in,
                          int32_t first, int32_t count, struct ewmix_js_findings *f);

#ifdef __cplusplus
}
#endif

#endif /* EWMIX_HOSTS_JS_RULE_POINTS_H */
