/*
 * ewmix_vba32.dll: the properties for 32-bit Office, whose VBA calls a DLL
 * through Declare with the stdcall convention only (the routine removes its
 * arguments from the stack) and has no 64-bit integer. ewmix.dll's routines
 * are cdecl and take 64-bit counts and positions, so this small DLL stands
 * between: each entry takes its values by value, as VBA passes a ByVal
 * Double, fills the argument vectors and calls ewmix.dll's routine, and
 * returns the result as it came, bit for bit. It does no arithmetic.
 *
 * Built for 32-bit Windows only, into the win32 zip beside ewmix.dll, which
 * it imports (a host loads ewmix.dll first, or keeps both in one folder of
 * the DLL search). ewmix.bas declares these entries for 32-bit Office.
 * The export table (ewmix_vba32.def) names them undecorated.
 */
#include <stddef.h>
#include <stdint.h>

#include "ewmix.h"
#include "ewmix_point_layout.h"

#define VBA_ENTRY double __stdcall

/* The entries, as ewmix.bas declares them for 32-bit VBA (its test reads
 * these lines): a ByVal Long is int32_t, a ByVal Double double. */
VBA_ENTRY EwmixVbaMolarMass(int32_t component);
VBA_ENTRY EwmixVbaMeanMolarMass(double x1, double x2);
VBA_ENTRY EwmixVbaDensity(double t, double x1, double x2);
VBA_ENTRY EwmixVbaEnthalpy(double t, double x1, double x2);
VBA_ENTRY EwmixVbaViscosity(double t, double x1, double x2);

/* One point, laid out as every host of the tree lays it out. */
static double property(ewmix_property_routine *routine, const int64_t *ixpos, double t, double x1,
                       double x2) {
  double xval[EWMIX_POINT_VALUES], result = 0.0;
  ewmix_point_values(xval, t, x1, x2);
  routine(xval, &ewmix_point_components, &result, NULL, ixpos, ewmix_point_slot, NULL);
  return result;
}

/* The molar mass of component 1 (ethanol) or 2 (water), kg/kmol; 0 for
 * another number, as for a count the routine is given nothing to write. */
VBA_ENTRY EwmixVbaMolarMass(int32_t component) {
  double molar_masses[2] = {0.0, 0.0};
  if (component != 1 && component != 2) return 0.0;
  SU55IF_PULMOLWTS(NULL, NULL, molar_masses, &ewmix_point_components, NULL, ewmix_point_slot, NULL);
  return molar_masses[component - 1];
}

VBA_ENTRY EwmixVbaMeanMolarMass(double x1, double x2) {
  return property(SU55IF_PULAVMOLW, ewmix_point_composition, 0.0, x1, x2);
}

VBA_ENTRY EwmixVbaDensity(double t, double x1, double x2) {
  return property(SU55IF_PULDMASS, ewmix_point_three_inputs, t, x1, x2);
}

VBA_ENTRY EwmixVbaEnthalpy(double t, double x1, double x2) {
  return property(SU55IF_PULENTH, ewmix_point_three_inputs, t, x1, x2);
}

VBA_ENTRY EwmixVbaViscosity(double t, double x1, double x2) {
  return property(SU55IF_PULVISC, ewmix_point_three_inputs, t, x1, x2);
}
