/*
 * The array loops of the Python package: one property over every point of a
 * broadcast of numpy arrays, in one C call.
 *
 * Plain C over buffers and byte strides, with no Python or numpy header: the
 * package calls it through ctypes with the arrays' data pointers, shapes and
 * strides after numpy has broadcast them, so one build of this library
 * serves every CPython and every numpy. It does not link the ewmix library:
 * the four properties are computed by the array code linked into it
 * (src/arrays), the library's own calculations with the same bits as the
 * routine the package loaded and hands over; a call that names no property
 * calls that routine per point.
 *
 * The same pass checks the input rules the package warns by (the rule
 * values come from the package's input-rules.json) and the errno the
 * routine leaves, and lists the points that break a rule or set errno: the
 * memory it needs is in proportion to those points, never to the shape.
 */
#ifndef EWMIX_ARRAY_LOOPS_H
#define EWMIX_ARRAY_LOOPS_H

#include <stdint.h>

#include "ewmix.h"

#if defined(_WIN32)
#define EWMIX_LOOPS_API __declspec(dllexport)
#else
#define EWMIX_LOOPS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The rules a point is checked by; a point breaks rule i when bit i of its
 * flag's `rules` is set. */
enum {
  EWMIX_LOOPS_T_AT_OR_BELOW_ZERO = 1, /* T <= t_at_or_below */
  EWMIX_LOOPS_T_OUTSIDE_CHECKED = 2,  /* else T not in [t_low, t_high] (NaN included) */
  EWMIX_LOOPS_FRACTION_OUTSIDE = 4,   /* x(1) or x(2) outside [fraction_low, fraction_high] */
  EWMIX_LOOPS_SUM_NOT_ONE = 8,        /* |x(1) + x(2) - 1| above sum_tolerance */
  EWMIX_LOOPS_RULES = 4               /* how many there are */
};

typedef struct {
  double t_at_or_below, t_low, t_high, fraction_low, fraction_high, sum_tolerance;
} ewmix_loops_rules;

/* One call: the routine (NULL: the rules are checked, nothing is evaluated
 * or written), and the operands of an ndim-dimensional broadcast
 * of the given shape, each a data pointer and ndim byte strides (0 along a
 * broadcast axis; any sign, any alignment). Every input is native binary64.
 * t is NULL for the mean molar mass, which takes no temperature; x2 NULL
 * means 1 - x(1), one binary64 subtraction. `rules` NULL checks none.
 * `out` may share memory with the inputs: each block of points is computed
 * and checked from inputs read before any of its results is written. */
/* How many points broke each rule (rules[i]: rule bit i) and how many set
 * errno: the calls of one evaluation add to it, so that the caller needs
 * no pass over the flags to count them. */
typedef struct {
  int64_t rules[EWMIX_LOOPS_RULES];
  int64_t errors;
} ewmix_loops_counts;

typedef struct {
  ewmix_property_routine *routine;
  int32_t
      takes_t; /* T at ixpos(1), the composition at ixpos(3); else the composition at ixpos(1) */
  int32_t
      sets_errno; /* the routine may set errno: it is cleared before each point and read after */
  int32_t ndim;
  int32_t property; /* EWMIX_LOOPS_PROPERTY_*: the array code computes it; 0: the routine does */
  const int64_t *shape;
  const char *t;
  const int64_t *t_strides;
  const char *x1;
  const int64_t *x1_strides;
  const char *x2;
  const int64_t *x2_strides;
  char *out;
  const int64_t *out_strides;
  const ewmix_loops_rules *rules;
  ewmix_loops_counts *counts; /* added to; NULL: not counted */
} ewmix_loops_call;

/* The properties the array code (src/arrays/ewmix_arrays.h, linked in)
 * computes: the library's calculations, the same bits as its routines, with
 * the caller's floating-point environment checked once per block of points
 * instead of once per point. */
enum {
  EWMIX_LOOPS_PROPERTY_MEAN_MOLAR_MASS = 1,
  EWMIX_LOOPS_PROPERTY_DENSITY = 2,
  EWMIX_LOOPS_PROPERTY_ENTHALPY = 3,
  EWMIX_LOOPS_PROPERTY_VISCOSITY = 4
};

/* A point that broke a rule or set errno: its index in the broadcast shape,
 * flattened in C order, the rules it broke and the errno it left. */
typedef struct {
  int64_t index;
  int32_t rules;
  int32_t error;
} ewmix_loops_flag;

/* Evaluates the points from flat index *position (C order) on, writing
 * each result into `out`, and lists the flagged points in `flags`, in C
 * order. It stops when every point is done or when `flags` has no room for
 * another block's flags (256), and sets *position to the first point not
 * done: a caller with many flagged points calls again with fresh room, and
 * never keeps more than those points. Returns how many flags it wrote, or
 * -1 for more than 64 dimensions or a capacity below 256. The caller's
 * floating-point status flags are as they were: the arithmetic's own flags
 * (a comparison with a NaN, an overflow the correlation means to give) are
 * not the caller's, and errno is the report. */
EWMIX_LOOPS_API int64_t ewmix_loops_evaluate(const ewmix_loops_call *call, int64_t *position,
                                             ewmix_loops_flag *flags, int64_t capacity);

#ifdef __cplusplus
}
#endif

#endif
