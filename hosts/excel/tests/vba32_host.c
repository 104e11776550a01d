/*
 * ewmix_vba32.dll as 32-bit VBA calls it: loaded by name after ewmix.dll,
 * each entry resolved by its plain name and called as stdcall, with its
 * arguments by value. Each call must leave the stack pointer where it was
 * (the entry removed its own arguments, which a cdecl routine would not,
 * and which VBA reports as "Bad DLL calling convention"), and each result
 * must be, bit for bit, what ewmix.dll's routine gives for the same point.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "ewmix.h"

typedef double(__stdcall *Entry1)(int32_t);
typedef double(__stdcall *Entry2)(double, double);
typedef double(__stdcall *Entry3)(double, double, double);

static int failures = 0;

/* The stack pointer, read before and after a call. */
#define STACK_POINTER(var) __asm__ volatile("movl %%esp, %0" : "=r"(var) : : "memory")

static int same(double a, double b) {
  uint64_t x, y;
  if (isnan(a) && isnan(b)) return 1;
  memcpy(&x, &a, sizeof x);
  memcpy(&y, &b, sizeof y);
  return x == y;
}

static void check(int ok, const char *what, double t, double x1, double x2) {
  if (!ok) {
    ++failures;
    printf("FAIL: %s at T = %.17g, x = (%.17g, %.17g)\n", what, t, x1, x2);
  }
}

/* What ewmix.dll gives, called as its own hosts call it. */
static double library(ewmix_property_routine *routine, double t, double x1, double x2) {
  const double xval[8] = {0, 0, t, 0, 0, 0, x1, x2};
  const int64_t nc = 2, iypos = 2, three_inputs[3] = {3, 5, 7}, composition = 7;
  double yval[3] = {0, 0, 0};
  routine(xval, &nc, yval, NULL, routine == SU55IF_PULAVMOLW ? &composition : three_inputs, &iypos,
          NULL);
  return yval[1];
}

static FARPROC entry(HMODULE shim, const char *name) {
  FARPROC f = GetProcAddress(shim, name);
  if (f == NULL) {
    printf("FAIL: ewmix_vba32.dll exports no %s\n", name);
    ++failures;
  }
  return f;
}

int main(void) {
  static const struct {
    const char *name;
    ewmix_property_routine *routine;
  } three[] = {{"EwmixVbaDensity", SU55IF_PULDMASS},
               {"EwmixVbaEnthalpy", SU55IF_PULENTH},
               {"EwmixVbaViscosity", SU55IF_PULVISC}};
  static const double points[][3] = {{298.15, 0.5, 0.5},
                                     {283.15, 0.0, 1.0},
                                     {353.15, 1.0, 0.0},
                                     {300.0, 0.3, 0.3},
                                     {1.0, 0.5, 0.5} /* the viscosity overflows */,
                                     {0.0, 0.5, 0.5},
                                     {-0.0, -0.25, 1.25},
                                     {NAN, 0.5, 0.5},
                                     {300.0, NAN, 0.5},
                                     {INFINITY, 0.5, 0.5},
                                     {5e-324, 1e-300, 1.0}};
  const size_t n = sizeof points / sizeof points[0];
  HMODULE shim;
  Entry1 molar_mass;
  Entry2 mean_molar_mass;
  size_t i, k;
  int64_t ncy = 2, slot = 1;
  double molar_masses[2];

  if (LoadLibraryA("ewmix.dll") == NULL || (shim = LoadLibraryA("ewmix_vba32.dll")) == NULL) {
    printf("FAIL: cannot load ewmix.dll and ewmix_vba32.dll\n");
    return 1;
  }
  molar_mass = (Entry1)(void (*)(void))entry(shim, "EwmixVbaMolarMass");
  mean_molar_mass = (Entry2)(void (*)(void))entry(shim, "EwmixVbaMeanMolarMass");
  if (failures) return 1;

  SU55IF_PULMOLWTS(NULL, NULL, molar_masses, &ncy, NULL, &slot, NULL);
  for (i = 0; i < 4; ++i) {
    const int32_t component = (int32_t)i; /* 0 and 3 name no component: 0 */
    uintptr_t before, after;
    double got;
    STACK_POINTER(before);
    got = molar_mass(component);
    STACK_POINTER(after);
    check(before == after, "EwmixVbaMolarMass: the stack pointer moved", component, 0, 0);
    check(same(got, component == 1 || component == 2 ? molar_masses[component - 1] : 0.0),
          "EwmixVbaMolarMass", component, 0, 0);
  }
  for (i = 0; i < n; ++i) {
    const double t = points[i][0], x1 = points[i][1], x2 = points[i][2];
    uintptr_t before, after;
    double got;
    STACK_POINTER(before);
    got = mean_molar_mass(x1, x2);
    STACK_POINTER(after);
    check(before == after, "EwmixVbaMeanMolarMass: the stack pointer moved", t, x1, x2);
    check(same(got, library(SU55IF_PULAVMOLW, t, x1, x2)), "EwmixVbaMeanMolarMass", t, x1, x2);
    for (k = 0; k < sizeof three / sizeof three[0]; ++k) {
      const Entry3 f = (Entry3)(void (*)(void))entry(shim, three[k].name);
      if (f == NULL) return 1;
      STACK_POINTER(before);
      got = f(t, x1, x2);
      STACK_POINTER(after);
      check(before == after, "the stack pointer moved", t, x1, x2);
      check(same(got, library(three[k].routine, t, x1, x2)), three[k].name, t, x1, x2);
    }
  }
  printf("%d passed, %d failed\n", (int)(4 + n * 4) - failures, failures);
  return failures != 0;
}
