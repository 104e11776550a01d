/*
 * The Calc extension's array formulas over the array code: the extension's
 * own small native module (libewmix_calc_arrays.so, ewmix_calc_arrays.dll),
 * shipped beside the Python component and called through ctypes. It carries
 * the array code (src/arrays, linked statically and hidden) and exports only
 * ewmix_calc_table; it neither links nor replaces the library, whose five
 * routines the extension still calls for a single cell.
 *
 * Python reads Calc's cells into one flat buffer per argument; here the
 * arguments are expanded against one another into a table, each point put
 * into the form the routines take exactly as the per-cell path in Python
 * puts it (T + the Celsius offset, mass fractions turned into mole fractions
 * with the library's molar masses, x(water) = 1 - x(ethanol) when left
 * out), and the points computed 256 at a time by the array code, which
 * checks the caller's floating-point environment once per block.
 */
#include <stddef.h>
#include <stdint.h>

#include "arrays/ewmix_arrays.h"

#if defined(_WIN32)
#define EWMIX_CALC_EXPORT __declspec(dllexport)
#else
#define EWMIX_CALC_EXPORT __attribute__((visibility("default")))
#endif

/* The properties, by the numbers the Python side passes. */
enum { MEAN_MOLAR_MASS = 1, DENSITY = 2, ENTHALPY = 3, VISCOSITY = 4 };

/* Points per call of the array code: its buffers stay on the stack and in
 * the first-level cache, and its environment check is paid once per block. */
enum { BLOCK = 256 };

/* One argument of a formula: cell (row, column) of the table reads
 * values[row * row_stride + column * column_stride]; a stride of 0 repeats
 * a single row or column along the other argument's. */
typedef struct {
  const double *values;
  int64_t row_stride;
  int64_t column_stride;
} ewmix_calc_cells;

static double cell(const ewmix_calc_cells *cells, int64_t row, int64_t column) {
  return cells->values[row * cells->row_stride + column * cells->column_stride];
}

static void evaluate_block(int property, int64_t n, const double *t, const double *x1,
                           const double *x2, double *out) {
  switch (property) {
    case MEAN_MOLAR_MASS: ewmix_array_mean_molar_mass(n, x1, 1, x2, 1, out, 1); break;
    case DENSITY: ewmix_array_density(n, x1, 1, x2, 1, out, 1); break;
    case ENTHALPY: ewmix_array_enthalpy(n, t, 1, x1, 1, x2, 1, out, 1); break;
    default: ewmix_array_viscosity(n, t, 1, x1, 1, x2, 1, out, 1, NULL, 0); break;
  }
}

/*
 * The property at each point of a rows x columns table, row by row into
 * result. x_water->values NULL: x(water) is 1 - x(ethanol). t is not read
 * for the mean molar mass and the density. t_offset, when not NULL, is added
 * to every T (T given in C); molar_masses, when not NULL, are the two
 * components' molar masses and the fractions are mass fractions, each
 * n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2) as IEEE-754 divides it (0/0 is
 * NaN, a nonzero amount over a zero total an infinity).
 *
 * Returns 0, or -1 (and writes nothing) for a property it does not know or
 * a table of negative or overflowing size.
 */
EWMIX_CALC_EXPORT int ewmix_calc_table(int property, int64_t rows, int64_t columns,
                                       const ewmix_calc_cells *t, const ewmix_calc_cells *x_ethanol,
                                       const ewmix_calc_cells *x_water, const double *t_offset,
                                       const double *molar_masses, double *result) {
  double t_block[BLOCK], x1_block[BLOCK], x2_block[BLOCK];
  const int takes_t = property == ENTHALPY || property == VISCOSITY;
  int64_t count, start, row = 0, column = 0;
  if (property < MEAN_MOLAR_MASS || property > VISCOSITY || rows < 0 || columns < 0 ||
      (columns > 0 && rows > INT64_MAX / columns)) {
    return -1;
  }
  count = rows * columns;
  for (start = 0; start < count; start += BLOCK) {
    const int64_t n = count - start < BLOCK ? count - start : BLOCK;
    int64_t k;
    for (k = 0; k < n; ++k) {
      double x1 = cell(x_ethanol, row, column);
      double x2 = x_water->values != NULL ? cell(x_water, row, column) : 1.0 - x1;
      if (molar_masses != NULL) {
        const double n1 = x1 / molar_masses[0];
        const double n2 = x2 / molar_masses[1];
        const double total = n1 + n2;
        x1 = n1 / total;
        x2 = n2 / total;
      }
      x1_block[k] = x1;
      x2_block[k] = x2;
      if (takes_t) {
        const double given = cell(t, row, column);
        t_block[k] = t_offset != NULL ? given + *t_offset : given;
      }
      if (++column == columns) {
        column = 0;
        ++row;
      }
    }
    evaluate_block(property, n, t_block, x1_block, x2_block, result + start);
  }
  return 0;
}
