/*
 * The extension's array module, loaded as the extension loads it (by its
 * path on Linux, from the folder of this program on Windows, under Wine),
 * against the library's routines one point at a time: every property, in K
 * and in C, by mole and by mass, with x(water) given and left out, on tables
 * of 1, 256, 257 and 19 x 27 = 513 points. Each point of the reference is
 * put into the routines' form here, written out from how the extension's
 * Python does it for a single cell (T + 273.15; n_i = w_i / MW_i,
 * x_i = n_i / (n_1 + n_2); x(water) = 1 - x(ethanol)); the Python test
 * checks the module against that Python itself on Linux. Prints the number
 * of points compared, or each point that differs, and fails then.
 *
 *   module_against_routines [MODULE]
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ewmix.h"
#include "ewmix_point_layout.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

typedef struct {
  const double *values;
  int64_t row_stride;
  int64_t column_stride;
} cells;
typedef int(table_function)(int, int64_t, int64_t, const cells *, const cells *, const cells *,
                            const double *, const double *, double *);

enum { MAX_ROWS = 257, MAX_COLUMNS = 27, MAX_POINTS = 513 };

static int same(double a, double b) {
  uint64_t x, y;
  if (a != a && b != b) return 1;
  memcpy(&x, &a, sizeof x);
  memcpy(&y, &b, sizeof y);
  return x == y;
}

static double at(const cells *c, int64_t row, int64_t column) {
  return c->values[row * c->row_stride + column * c->column_stride];
}

/* The property numbers of ewmix_calc_table, and each one's routine. */
static void (*const routines[5])(const double *, const int64_t *, double *, const int64_t *,
                                 const int64_t *, const int64_t *, void *) = {
    NULL, SU55IF_PULAVMOLW, SU55IF_PULDMASS, SU55IF_PULENTH, SU55IF_PULVISC};

int main(int argc, char **argv) {
  static double t_values[MAX_ROWS], x1_values[MAX_POINTS], x2_values[MAX_POINTS],
      result[MAX_POINTS];
  static const int64_t shapes[4][2] = {{1, 1}, {256, 1}, {257, 1}, {19, 27}};
  const double celsius = 273.15;
  double molar_masses[2];
  table_function *table;
  long compared = 0, differ = 0;
  int i, shape, property, variant;
#if defined(_WIN32)
  HMODULE module = LoadLibraryA("ewmix_calc_arrays.dll");
  (void)argc;
  (void)argv;
  table =
      module ? (table_function *)(void (*)(void))GetProcAddress(module, "ewmix_calc_table") : NULL;
#else
  void *module = argc > 1 ? dlopen(argv[1], RTLD_NOW | RTLD_LOCAL) : NULL;
  table = module ? (table_function *)(uintptr_t)dlsym(module, "ewmix_calc_table") : NULL;
#endif
  if (table == NULL) {
    fprintf(stderr, "the array module or its ewmix_calc_table cannot be loaded\n");
    return 1;
  }
  SU55IF_PULMOLWTS(NULL, NULL, molar_masses, &ewmix_point_components, NULL, ewmix_point_slot, NULL);
  /* Inside and far outside the liquid range: T <= 0, the viscosity's
   * overflow near 1 K, huge and subnormal T; fractions outside [0, 1], zero
   * and cancelling masses. */
  for (i = 0; i < MAX_ROWS; ++i) {
    static const double odd[] = {1.0, 0.0, -5.0, 5e-324, 1e300, 200.0};
    t_values[i] = i % 7 == 3 ? odd[(i / 7) % 6] : 273.0 + (double)i * 0.37;
  }
  for (i = 0; i < MAX_POINTS; ++i) {
    static const double odd[] = {0.0, -0.0, 1.0, -0.5, 1.5, 1e-300};
    x1_values[i] = i % 5 == 2 ? odd[(i / 5) % 6] : (double)(i % 101) / 100.0;
    x2_values[i] = i % 11 == 4 ? -x1_values[i] : 1.0 - x1_values[i] * 0.75;
  }
  for (shape = 0; shape < 4; ++shape) {
    const int64_t rows = shapes[shape][0], columns = shapes[shape][1];
    /* T down a column, x1 a whole table, x2 along the first row. */
    const cells t = {t_values, 1, 0}, x1 = {x1_values, columns, 1}, x2 = {x2_values, 0, 1};
    const cells no_x2 = {NULL, 0, 0};
    for (property = 1; property <= 4; ++property) {
      for (variant = 0; variant < 8; ++variant) {
        const int in_celsius = variant & 1, by_mass = variant & 2, water_given = variant & 4;
        int64_t r, c;
        memset(result, 0, sizeof result);
        if (table(property, rows, columns, &t, &x1, water_given ? &x2 : &no_x2,
                  in_celsius ? &celsius : NULL, by_mass ? molar_masses : NULL, result) != 0) {
          fprintf(stderr, "ewmix_calc_table refused a %dx%d table\n", (int)rows, (int)columns);
          return 1;
        }
        for (r = 0; r < rows; ++r) {
          for (c = 0; c < columns; ++c) {
            double xval[EWMIX_POINT_VALUES], want;
            double a = at(&x1, r, c), b = water_given ? at(&x2, r, c) : 1.0 - a;
            const double temperature = in_celsius ? at(&t, r, c) + celsius : at(&t, r, c);
            const double got = result[r * columns + c];
            if (by_mass) {
              const double n1 = a / molar_masses[0], n2 = b / molar_masses[1];
              const double total = n1 + n2;
              a = n1 / total;
              b = n2 / total;
            }
            ewmix_point_values(xval, property >= 3 ? temperature : 0.0, a, b);
            routines[property](xval, &ewmix_point_components, &want, NULL,
                               property == 1 ? ewmix_point_composition : ewmix_point_three_inputs,
                               ewmix_point_slot, NULL);
            ++compared;
            if (!same(got, want)) {
              if (++differ <= 10) {
                printf(
                    "property %d, variant %d, %dx%d table, point (%d, %d): %.17g, the "
                    "routine %.17g\n",
                    property, variant, (int)rows, (int)columns, (int)r, (int)c, got, want);
              }
            }
          }
        }
      }
    }
  }
  printf("%ld points: %ld differ\n", compared, differ);
  return differ ? 1 : 0;
}
