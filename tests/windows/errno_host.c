/* A Windows host on one C runtime, as its errno sees an overflowing viscosity.
 * Built twice: linked against the universal C runtime, as hosts built with
 * MSVC since 2015 and UCRT toolchains are, it must read ERANGE; linked
 * against msvcrt.dll, as MinGW's default toolchain builds hosts, it must
 * find its errno untouched, since the library sets the UCRT's. Neither
 * build has MinGW's start-up code (made for msvcrt.dll): the program enters
 * at host_start and links its one C runtime alone, so its errno is that
 * runtime's and no other. */
#include <errno.h>
#include <windows.h>

#include "ewmix.h"

static void say(const char *text) {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)lstrlenA(text), &written, NULL);
}

/* The host's errno after a viscosity at t, from a marker no C runtime uses. */
static int errno_after_viscosity(double t) {
  const double xval[4] = {0.0, 0.0, 0.5, 0.5};
  double yval[1];
  const int64_t ixpos[3] = {1, 2, 3}, iypos[1] = {1}, nc = 2, ncy = 0;
  double input[4];
  int i;
  for (i = 0; i < 4; ++i) input[i] = xval[i];
  input[0] = t;
  errno = 9876;
  SU55IF_PULVISC(input, &nc, yval, &ncy, ixpos, iypos, NULL);
  return errno;
}

void host_start(void) {
#if defined(EWMIX_HOST_ON_UCRT)
  const int expected = ERANGE;
  const char *runtime = "the universal C runtime";
#else
  const int expected = 9876;
  const char *runtime = "msvcrt.dll";
#endif
  int failures = 0;
  say("host on ");
  say(runtime);
  if (errno_after_viscosity(2.15) != expected) {
    say(": wrong errno after the overflowing viscosity at 2.15 K\n");
    ++failures;
  }
  if (errno_after_viscosity(298.15) != 9876) {
    say(": errno changed by the viscosity at 298.15 K\n");
    ++failures;
  }
  if (failures == 0) {
    say(expected == ERANGE ? ": errno ERANGE after an overflowing viscosity\n"
                           : ": errno untouched after an overflowing viscosity\n");
  }
  ExitProcess((UINT)failures);
}
