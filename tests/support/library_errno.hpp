// The errno the library sets: the calling thread's errno of the C runtime the
// library is linked with. On Linux, and wherever the test program and the
// library share one C runtime, that is the program's own errno. ewmix.dll
// built by MinGW links the universal C runtime, while MinGW's test programs
// run on msvcrt.dll (EWMIX_LIBRARY_ON_UCRT): there it is the UCRT's errno,
// which such a program reaches through ucrtbase.dll's _errno, and its own
// errno is what an msvcrt host sees.
#ifndef EWMIX_TESTS_SUPPORT_LIBRARY_ERRNO_HPP
#define EWMIX_TESTS_SUPPORT_LIBRARY_ERRNO_HPP

#include <cerrno>
#include <cstdlib>

#if defined(EWMIX_LIBRARY_ON_UCRT)
#include <windows.h>
#endif

namespace ewmix::testing {

#if defined(EWMIX_LIBRARY_ON_UCRT)
inline int& library_errno() {
  using ErrnoFunction = int* (*)();
  static const ErrnoFunction ucrt_errno = [] {
    // Loaded already, as the DLL imports its API set.
    HMODULE ucrt = GetModuleHandleW(L"ucrtbase.dll");
    if (ucrt == nullptr) ucrt = LoadLibraryW(L"ucrtbase.dll");
    FARPROC f = ucrt != nullptr ? GetProcAddress(ucrt, "_errno") : nullptr;
    if (f == nullptr) std::abort();
    return reinterpret_cast<ErrnoFunction>(reinterpret_cast<void (*)()>(f));
  }();
  return *ucrt_errno();
}
constexpr bool host_shares_the_library_errno = false;
#else
inline int& library_errno() { return errno; }
constexpr bool host_shares_the_library_errno = true;
#endif

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_LIBRARY_ERRNO_HPP
