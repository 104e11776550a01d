/*
 * ewmix._ufuncs: the loops behind the Python package's array calls.
 *
 * Each property becomes a numpy ufunc whose inner loop calls the library's
 * own routine once per point, exactly as the per-point path does through
 * ctypes, in the point layout of every host of the tree
 * (ewmix_point_layout.h): the host's vector T, (unread), x(1), x(2), two
 * components, the result in slot 1. numpy does the rest (broadcasting, strides, casting to
 * binary64, allocating the result). Nothing is computed here but the water
 * fraction 1 - x(1) when the caller gives none, the same single binary64
 * subtraction the per-point path makes.
 *
 * This module does not link the library. The Python package loads it once,
 * with ctypes, and hands over the routines' addresses, so that whichever
 * library it found (a build tree, an install prefix, a wheel, EWMIX_LIBRARY)
 * is the one the loops call.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "ewmix.h"
#include "ewmix_point_layout.h"

/* What a ufunc's loop needs: the routine, and where in the host's vector
 * it reads its inputs (one of the point layout's ixpos). */
typedef struct {
  ewmix_property_routine *routine;
  const int64_t *positions;
} routine_call;

/* The per-ufunc storage numpy keeps pointers into: the loop data array and
 * what it points to. It lives in a capsule the ufunc owns. */
typedef struct {
  void *data[1];
  routine_call call;
} ufunc_storage;

static double load_double(const char *p) {
  double value;
  memcpy(&value, p, sizeof value);
  return value;
}

static void store_double(char *p, double value) { memcpy(p, &value, sizeof value); }

/* One call per point. has_t: T is the first input (not for the mean molar
 * mass); has_water: x(2) is given, else it is 1 - x(1); has_errno: the
 * routine may set errno, and a second output receives it per point. The
 * flags are constants in each caller below, so every combination compiles
 * to its own straight loop. */
static inline void evaluate(char **args, npy_intp count, const npy_intp *steps,
                            const routine_call *call, int has_t, int has_water, int has_errno) {
  int operand = 0;
  const char *t = NULL;
  npy_intp t_step = 0;
  if (has_t) {
    t = args[operand];
    t_step = steps[operand];
    ++operand;
  }
  const char *x1 = args[operand];
  const npy_intp x1_step = steps[operand];
  ++operand;
  const char *x2 = NULL;
  npy_intp x2_step = 0;
  if (has_water) {
    x2 = args[operand];
    x2_step = steps[operand];
    ++operand;
  }
  char *y = args[operand];
  const npy_intp y_step = steps[operand];
  ++operand;
  char *e = has_errno ? args[operand] : NULL;
  const npy_intp e_step = has_errno ? steps[operand] : 0;

  /* The library reports through errno alone. The floating-point status
   * flags its arithmetic raises on the way (an ordered comparison with a
   * NaN input, an overflow the correlation means to give) are not numpy's
   * to turn into warnings: they are put back as they were, so that an
   * array call warns exactly when the per-point calls would. */
  fexcept_t flags;
  fegetexceptflag(&flags, FE_ALL_EXCEPT);

  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, 0.0, 0.0, 0.0);
  for (npy_intp i = 0; i < count; ++i) {
    if (has_t) xval[EWMIX_POINT_T] = load_double(t);
    const double x_ethanol = load_double(x1);
    xval[EWMIX_POINT_X1] = x_ethanol;
    xval[EWMIX_POINT_X2] = has_water ? load_double(x2) : 1.0 - x_ethanol;
    double result = NAN;
    if (has_errno) errno = 0;
    call->routine(xval, &ewmix_point_components, &result, &ewmix_point_components, call->positions,
                  ewmix_point_slot, NULL);
    if (has_errno) {
      const int number = errno;
      memcpy(e, &number, sizeof number);
      e += e_step;
    }
    store_double(y, result);
    if (has_t) t += t_step;
    x1 += x1_step;
    if (has_water) x2 += x2_step;
    y += y_step;
  }
  fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

#define EWMIX_LOOP(name, has_t, has_water, has_errno)                                              \
  static void name(char **args, npy_intp const *dimensions, npy_intp const *steps, void *data) {   \
    evaluate(args, dimensions[0], steps, (const routine_call *)data, has_t, has_water, has_errno); \
  }

EWMIX_LOOP(loop_x, 0, 0, 0)
EWMIX_LOOP(loop_x_water, 0, 1, 0)
EWMIX_LOOP(loop_t_x, 1, 0, 0)
EWMIX_LOOP(loop_t_x_water, 1, 1, 0)
EWMIX_LOOP(loop_t_x_errno, 1, 0, 1)
EWMIX_LOOP(loop_t_x_water_errno, 1, 1, 1)

/* The four properties a point gives. The mean molar mass reads its
 * composition at ixpos[0]; the others T at ixpos[0] and the composition at
 * ixpos[2], as the point layout has them. */
typedef struct {
  const char *name;
  const char *doc;
  int has_t;
  int has_errno;
  const int64_t *positions;
  PyUFuncGenericFunction loops[2]; /* x(2) derived, x(2) given */
  char types[2][5];
} property;

static const property properties[] = {
    {"mean_molar_mass",
     "mean_molar_mass(x_ethanol[, x_water]): mean molar mass, kg/kmol",
     0,
     0,
     ewmix_point_composition,
     {loop_x, loop_x_water},
     {{NPY_DOUBLE, NPY_DOUBLE}, {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}}},
    {"density",
     "density(t, x_ethanol[, x_water]): mass density, kg/m^3",
     1,
     0,
     ewmix_point_three_inputs,
     {loop_t_x, loop_t_x_water},
     {{NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}, {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}}},
    {"enthalpy",
     "enthalpy(t, x_ethanol[, x_water]): molar enthalpy relative to 273.15 K, kJ/mol",
     1,
     0,
     ewmix_point_three_inputs,
     {loop_t_x, loop_t_x_water},
     {{NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}, {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}}},
    {"viscosity",
     "viscosity(t, x_ethanol[, x_water]) -> (Pa*s, errno per point)",
     1,
     1,
     ewmix_point_three_inputs,
     {loop_t_x_errno, loop_t_x_water_errno},
     {{NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_INT},
      {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_INT}}},
};

static void free_storage(PyObject *capsule) {
  PyMem_Free(PyCapsule_GetPointer(capsule, "ewmix._ufuncs.storage"));
}

static PyObject *make_ufunc(PyObject *module, PyObject *args) {
  (void)module;
  const char *name = NULL;
  PyObject *address_object = NULL;
  int water_given = 0;
  if (!PyArg_ParseTuple(args, "sOp:make_ufunc", &name, &address_object, &water_given)) {
    return NULL;
  }
  const property *found = NULL;
  for (size_t i = 0; i < sizeof properties / sizeof properties[0]; ++i) {
    if (strcmp(properties[i].name, name) == 0) found = &properties[i];
  }
  if (found == NULL) return PyErr_Format(PyExc_ValueError, "no property '%s'", name);
  const unsigned long long address = PyLong_AsUnsignedLongLong(address_object);
  if (PyErr_Occurred()) return NULL;
  if (address == 0) return PyErr_Format(PyExc_ValueError, "%s: a null routine address", name);

  ufunc_storage *storage = PyMem_Malloc(sizeof *storage);
  if (storage == NULL) return PyErr_NoMemory();
  /* An address from the loader, as an integer: converting it back to a
   * function pointer is what dlsym's callers do. */
  storage->call.routine = (ewmix_property_routine *)(uintptr_t)address;
  storage->call.positions = found->positions;
  storage->data[0] = &storage->call;
  PyObject *capsule = PyCapsule_New(storage, "ewmix._ufuncs.storage", free_storage);
  if (capsule == NULL) {
    PyMem_Free(storage);
    return NULL;
  }

  const int inputs = found->has_t + 1 + (water_given ? 1 : 0);
  const int outputs = found->has_errno ? 2 : 1;
  /* numpy keeps the loop, type and data arrays by pointer: the first two
   * are static, the third is in the capsule. */
  PyObject *ufunc =
      PyUFunc_FromFuncAndData((PyUFuncGenericFunction *)&found->loops[water_given ? 1 : 0],
                              storage->data, (char *)found->types[water_given ? 1 : 0], 1, inputs,
                              outputs, PyUFunc_None, found->name, found->doc, 0);
  if (ufunc == NULL) {
    Py_DECREF(capsule);
    return NULL;
  }
  /* The ufunc holds the capsule (and so its storage) for as long as it lives. */
  ((PyUFuncObject *)ufunc)->obj = capsule;
  return ufunc;
}

static PyMethodDef methods[] = {
    {"make_ufunc", make_ufunc, METH_VARARGS,
     "make_ufunc(name, address, water_given): the ufunc of property `name` (mean_molar_mass,\n"
     "density, enthalpy, viscosity) calling the routine at `address`; its inputs are\n"
     "(t,) x_ethanol and, when water_given, x_water. The viscosity's ufunc has a second\n"
     "output, the errno each point left (0: none)."},
    {NULL, NULL, 0, NULL}};

static struct PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "ewmix._ufuncs",
    "The compiled loops of ewmix's array calls: one numpy ufunc per property.",
    -1,
    methods,
    NULL,
    NULL,
    NULL,
    NULL};

PyMODINIT_FUNC PyInit__ufuncs(void) {
  import_array();
  import_umath();
  return PyModule_Create(&module_definition);
}
