/*
 * One point's call of a routine, in the plainest layout a host can give:
 * the value vector xval = (T, the second input, x(1), x(2)), the positions
 * (1, 2, 3) for the three-input routines and (3) for the mean molar mass, a
 * composition count of two and the result in element 1 of yval. Every host
 * of this tree that calls a routine for one point at a time (the demo host,
 * the Python package's array loops, the WebAssembly module's single-point
 * calls, the tests' standard call) lays its point out so, from here.
 *
 * Plain C, for the C and C++ hosts alike. It is internal to the tree (the
 * public header, include/ewmix.h, makes no promise of a layout: a host may
 * place its inputs anywhere), and sits beside the boundary because it is a
 * way of filling the boundary's argument list. Hosts reach it through the
 * CMake target ewmix_point_layout, which gives this folder alone.
 */
#ifndef EWMIX_POINT_LAYOUT_H
#define EWMIX_POINT_LAYOUT_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

/* The places in xval, counting from 0, and its length. */
enum {
  EWMIX_POINT_T,
  EWMIX_POINT_SECOND_INPUT,
  EWMIX_POINT_X1,
  EWMIX_POINT_X2,
  EWMIX_POINT_VALUES
};

/* ixpos of the three-input routines (density, enthalpy, viscosity): T, the
 * second input and the composition, as 1-based positions. */
static const int64_t ewmix_point_three_inputs[3] = {EWMIX_POINT_T + 1, EWMIX_POINT_SECOND_INPUT + 1,
                                                    EWMIX_POINT_X1 + 1};
/* ixpos of the mean molar mass: the composition alone. */
static const int64_t ewmix_point_composition[1] = {EWMIX_POINT_X1 + 1};
/* iypos: the result, or the first molar mass, in element 1 of yval. */
static const int64_t ewmix_point_slot[1] = {1};
/* nc (and ncy): both components. */
static const int64_t ewmix_point_components = 2;

/* xval for T, x(1) and x(2), the second input 0 (no routine reads it). */
static inline void ewmix_point_values(double xval[EWMIX_POINT_VALUES], double t, double x1,
                                      double x2) {
  xval[EWMIX_POINT_T] = t;
  xval[EWMIX_POINT_SECOND_INPUT] = 0.0;
  xval[EWMIX_POINT_X1] = x1;
  xval[EWMIX_POINT_X2] = x2;
}

#endif /* EWMIX_POINT_LAYOUT_H */
