/*
 * ewmix for MATLAB and GNU Octave: one MEX gateway over the five routines.
 *
 *   mw   = ewmix('molar_masses')              [MW(ethanol) MW(water)], kg/kmol
 *   M    = ewmix('mean_molar_mass', x1 [, x2])                        kg/kmol
 *   rho  = ewmix('density',   T, x1 [, x2])                           kg/m^3
 *   h    = ewmix('enthalpy',  T, x1 [, x2])    relative to 273.15 K, kJ/mol
 *   mu   = ewmix('viscosity', T, x1 [, x2])                           Pa*s
 *
 * T in kelvin and the mole fractions are real double arrays of any sizes
 * that MATLAB's implicit expansion accepts together (in each dimension the
 * same size, or 1); the result has the expanded size, each element the
 * library's binary64 value for that point, bit for bit. x2 left out is
 * 1 - x1. Where the viscosity routine sets errno to ERANGE (a pure viscosity
 * overflowed or underflowed: T far below the liquid range) the value is
 * returned all the same, with one warning "ewmix:range" for the call.
 *
 * Errors, each with an identifier: ewmix:usage (the number of arguments or
 * results), ewmix:unknownProperty, ewmix:notRealDouble (an input that is not
 * a real, full double array: integers, single, logical, char, complex,
 * sparse, cell or struct), ewmix:sizeMismatch.
 *
 * Built with Octave's `mkoctfile --mex` or MATLAB's `mex`, with include/ and
 * src/boundary/ (the tree's point layout) and linked with the library:
 * docs/hosts/matlab.md. Built with EWMIX_MEX_ARRAY_CODE defined, src/ on
 * the include path and the build's ewmix_array_code linked in (as the
 * project's own build does), the four properties are computed by the array
 * code, the library's own calculations over a block of points with the
 * floating-point environment checked once per block, the same bits as the
 * routines; without it, by one call of the library's routine per point.
 */
#include <errno.h>
#include <stddef.h>
#include <string.h>

#include "ewmix.h"
#include "ewmix_point_layout.h"
#include "mex.h"
#if defined(EWMIX_MEX_ARRAY_CODE)
#include "arrays/ewmix_arrays.h"
#endif

/* The most dimensions an input may have; MATLAB and Octave arrays rarely
 * have more than four. */
#define MAX_DIMS 32

/* The points evaluated together: their inputs are gathered on the stack. */
enum { BLOCK = 256 };

/* The array code's function for each property (ewmix_arrays.h). */
typedef enum { MEAN_MOLAR_MASS, DENSITY, ENTHALPY, VISCOSITY } ArrayFunction;

typedef struct {
  const char *name;
  ewmix_property_routine *routine;
  int takes_t; /* T is its first array argument */
  ArrayFunction array;
} Property;

static const Property properties[] = {
    {"mean_molar_mass", SU55IF_PULAVMOLW, 0, MEAN_MOLAR_MASS},
    {"density", SU55IF_PULDMASS, 1, DENSITY},
    {"enthalpy", SU55IF_PULENTH, 1, ENTHALPY},
    {"viscosity", SU55IF_PULVISC, 1, VISCOSITY},
};

static const Property *property_named(const char *name) {
  size_t i;
  for (i = 0; i < sizeof properties / sizeof properties[0]; ++i) {
    if (strcmp(properties[i].name, name) == 0) return &properties[i];
  }
  return NULL;
}

/* One input array, seen through the expanded shape: the step in elements
 * for each dimension, 0 where the input has size 1 and is repeated. */
typedef struct {
  const double *values;
  size_t stride[MAX_DIMS];
} Input;

static void require_real_double(const mxArray *a, const char *what) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a)) {
    mexErrMsgIdAndTxt("ewmix:notRealDouble", "%s must be a real, full double array, not %s%s%s",
                      what, mxIsComplex(a) ? "complex " : "", mxIsSparse(a) ? "sparse " : "",
                      mxGetClassName(a));
  }
}

/* The expanded size of the inputs, into dims; returns its dimension count. */
static mwSize expanded_size(const mxArray *const *arrays, const char *const *names, int count,
                            mwSize *dims) {
  mwSize ndims = 2, d;
  int i;
  for (i = 0; i < count; ++i) {
    if (mxGetNumberOfDimensions(arrays[i]) > ndims) ndims = mxGetNumberOfDimensions(arrays[i]);
  }
  if (ndims > MAX_DIMS) {
    mexErrMsgIdAndTxt("ewmix:sizeMismatch", "more than %d dimensions", MAX_DIMS);
  }
  for (d = 0; d < ndims; ++d) {
    mwSize size = 1;
    for (i = 0; i < count; ++i) {
      const mwSize n = d < mxGetNumberOfDimensions(arrays[i]) ? mxGetDimensions(arrays[i])[d] : 1;
      if (n == 1) continue;
      if (size == 1) {
        size = n;
      } else if (n != size) {
        mexErrMsgIdAndTxt("ewmix:sizeMismatch",
                          "the sizes of %s and %s differ in dimension %d (%d and %d): "
                          "each must be the same or 1",
                          names[0], names[i], (int)d + 1, (int)size, (int)n);
      }
    }
    dims[d] = size;
  }
  return ndims;
}

/* n points (at most BLOCK), their inputs contiguous, into out: the one
 * place the gateway computes a property. Returns how many points had a
 * range error (errno ERANGE), and sets errors[k] non-zero for each such
 * point k. Through the routine, each point is laid out as every host of
 * the tree lays out one point (ewmix_point_layout.h). */
static size_t evaluate_block(const Property *p, size_t n, const double *t, const double *x1,
                             const double *x2, double *out, int *errors) {
#if defined(EWMIX_MEX_ARRAY_CODE)
  const int64_t count = (int64_t)n;
  switch (p->array) {
    case MEAN_MOLAR_MASS: ewmix_array_mean_molar_mass(count, x1, 1, x2, 1, out, 1); return 0;
    case DENSITY: ewmix_array_density(count, x1, 1, x2, 1, out, 1); return 0;
    case ENTHALPY: ewmix_array_enthalpy(count, t, 1, x1, 1, x2, 1, out, 1); return 0;
    case VISCOSITY:
      return (size_t)ewmix_array_viscosity(count, t, 1, x1, 1, x2, 1, out, 1, errors, 1);
  }
  return 0;
#else
  const int64_t *ixpos = p->takes_t ? ewmix_point_three_inputs : ewmix_point_composition;
  size_t k, ranges = 0;
  for (k = 0; k < n; ++k) {
    double xval[EWMIX_POINT_VALUES];
    ewmix_point_values(xval, t[k], x1[k], x2[k]);
    errno = 0;
    p->routine(xval, &ewmix_point_components, &out[k], NULL, ixpos, ewmix_point_slot, NULL);
    errors[k] = errno == ERANGE;
    ranges += (size_t)errors[k];
  }
  return ranges;
#endif
}

/* The property at every point of the expanded shape, a block of points at
 * a time; x2 is 1 - x1 where no x2 is given. Returns how many points set
 * errno to ERANGE and, in first_range, the first of them (0-based, in
 * MATLAB's element order). */
static size_t evaluate(const Property *p, mwSize ndims, const mwSize *dims, const Input *inputs,
                       int have_x2, double *out, size_t count, size_t *first_range) {
  size_t index[MAX_DIMS] = {0};
  size_t offset[3] = {0, 0, 0}; /* into T, x1, x2 */
  size_t start, ranges = 0;
  const int first_fraction = p->takes_t ? 1 : 0;
  double t[BLOCK], x1[BLOCK], x2[BLOCK];
  int errors[BLOCK];
  for (start = 0; start < count; start += BLOCK) {
    const size_t n = count - start < BLOCK ? count - start : BLOCK;
    size_t k, found;
    for (k = 0; k < n; ++k) {
      mwSize d;
      t[k] = p->takes_t ? inputs[0].values[offset[0]] : 0.0;
      x1[k] = inputs[first_fraction].values[offset[first_fraction]];
      x2[k] = have_x2 ? inputs[first_fraction + 1].values[offset[first_fraction + 1]] : 1.0 - x1[k];
      /* The next point: column-major, the first dimension fastest. */
      for (d = 0; d < ndims; ++d) {
        int i;
        if (++index[d] < (size_t)dims[d]) {
          for (i = 0; i < 3; ++i) offset[i] += inputs[i].stride[d];
          break;
        }
        for (i = 0; i < 3; ++i) offset[i] -= (index[d] - 1) * inputs[i].stride[d];
        index[d] = 0;
      }
    }
    found = evaluate_block(p, n, t, x1, x2, out + start, errors);
    if (found > 0 && ranges == 0) {
      for (k = 0; errors[k] == 0; ++k) continue;
      *first_range = start + k;
    }
    ranges += found;
  }
  return ranges;
}

static void molar_masses(int nlhs, mxArray *plhs[], int nrhs) {
  if (nrhs != 1 || nlhs > 1) {
    mexErrMsgIdAndTxt("ewmix:usage", "usage: mw = ewmix('molar_masses')");
  }
  plhs[0] = mxCreateDoubleMatrix(1, 2, mxREAL);
  SU55IF_PULMOLWTS(NULL, NULL, mxGetPr(plhs[0]), &ewmix_point_components, NULL, ewmix_point_slot,
                   NULL);
}

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  char name[32];
  const Property *p;
  const mxArray *arrays[3];
  const char *names[3];
  Input inputs[3];
  mwSize dims[MAX_DIMS], ndims;
  int count, i, have_x2;
  size_t points, ranges, first_range = 0;
  mwSize d;

  if (nrhs < 1 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], name, sizeof name) != 0) {
    mexErrMsgIdAndTxt("ewmix:usage",
                      "usage: ewmix(property, T, x1 [, x2]), the property one of "
                      "'molar_masses', 'mean_molar_mass', 'density', 'enthalpy', 'viscosity'");
  }
  if (strcmp(name, "molar_masses") == 0) {
    molar_masses(nlhs, plhs, nrhs);
    return;
  }
  p = property_named(name);
  if (p == NULL) {
    mexErrMsgIdAndTxt("ewmix:unknownProperty",
                      "unknown property '%s': give 'molar_masses', 'mean_molar_mass', "
                      "'density', 'enthalpy' or 'viscosity'",
                      name);
  }
  count = nrhs - 1;
  if (count < 1 + p->takes_t || count > 2 + p->takes_t || nlhs > 1) {
    mexErrMsgIdAndTxt(
        "ewmix:usage",
        p->takes_t ? "usage: ewmix('%s', T, x1 [, x2])" : "usage: ewmix('%s', x1 [, x2])", name);
  }
  have_x2 = count == 2 + p->takes_t;
  for (i = 0; i < count; ++i) {
    static const char *const with_t[3] = {"T", "x1", "x2"};
    static const char *const without_t[2] = {"x1", "x2"};
    arrays[i] = prhs[1 + i];
    names[i] = p->takes_t ? with_t[i] : without_t[i];
    require_real_double(arrays[i], names[i]);
  }
  ndims = expanded_size(arrays, names, count, dims);

  /* Each input's step per dimension of the expanded shape; the unused
   * inputs of the three (no T, no x2) get steps of 0. */
  memset(inputs, 0, sizeof inputs);
  for (i = 0; i < count; ++i) {
    const mwSize n = mxGetNumberOfDimensions(arrays[i]);
    size_t step = 1;
    inputs[i].values = mxGetPr(arrays[i]);
    for (d = 0; d < ndims; ++d) {
      const mwSize size = d < n ? mxGetDimensions(arrays[i])[d] : 1;
      inputs[i].stride[d] = size == 1 ? 0 : step;
      step *= size;
    }
  }
  plhs[0] = mxCreateNumericArray(ndims, dims, mxDOUBLE_CLASS, mxREAL);
  points = mxGetNumberOfElements(plhs[0]);
  if (points == 0) return;
  ranges = evaluate(p, ndims, dims, inputs, have_x2, mxGetPr(plhs[0]), points, &first_range);
  if (ranges > 0) {
    mexWarnMsgIdAndTxt("ewmix:range",
                       "a pure viscosity overflowed or underflowed (errno ERANGE) at %lu "
                       "of %lu points, the first at element %lu: T far below the liquid range",
                       (unsigned long)ranges, (unsigned long)points,
                       (unsigned long)first_range + 1);
  }
}
