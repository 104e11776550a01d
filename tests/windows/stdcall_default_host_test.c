/* A 32-bit Windows host whose compiler makes stdcall its default (the callee
 * removes the arguments from the stack), built with -mrtd or /Gz. The
 * header's prototypes and routine type say cdecl, so this host removes the
 * arguments itself after each call, as the routines expect. Declared with
 * no convention, the routines would be called as stdcall: each call would
 * leave its 28 bytes of arguments on the stack, and these calls, through
 * the prototype and through a pointer, would overflow it. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ewmix.h"

/* The enthalpy at 298.15 K of an equimolar mixture. */
static double enthalpy(ewmix_property_routine *routine) {
  const double xval[4] = {298.15, 0.0, 0.5, 0.5};
  const int64_t ixpos[3] = {1, 2, 3};
  const int64_t iypos[1] = {1};
  const int64_t nc = 2;
  const int64_t ncy = 0;
  double y = 0.0;
  if (routine == NULL) {
    SU55IF_PULENTH(xval, &nc, &y, &ncy, ixpos, iypos, NULL);
  } else {
    routine(xval, &nc, &y, &ncy, ixpos, iypos, NULL);
  }
  return y;
}

int main(void) {
  const double expected = 0x1.361015983a646p+0; /* 1.2111829277659054 kJ/mol */
  double direct = 0.0, through_pointer = 0.0;
  long i;
  /* 2 MB of stack by default: 28 bytes a call would use it up in 75,000. */
  for (i = 0; i < 100000; ++i) {
    direct = enthalpy(NULL);
    through_pointer = enthalpy(SU55IF_PULENTH);
  }
  if (memcmp(&direct, &expected, sizeof expected) != 0 ||
      memcmp(&through_pointer, &expected, sizeof expected) != 0) {
    printf("enthalpy: expected %a, got %a and %a\n", expected, direct, through_pointer);
    return 1;
  }
  printf("1 passed, 0 failed\n");
  return 0;
}
