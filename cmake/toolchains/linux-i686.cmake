# Cross build for Linux on 32-bit x86, with Debian's
# g++-i686-linux-gnu; the tests run under qemu-i386.
# Doubles must be computed in SSE2 registers, never on the x87 stack:
# ExactArithmetic.cmake adds the flags and checks what the compiler makes of them.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(EWMIX_CROSS_TRIPLE i686-linux-gnu)
# Debian's multiarch folders for this target are named i386-linux-gnu.
set(EWMIX_CROSS_MULTIARCH i386-linux-gnu)
set(EWMIX_QEMU_NAME qemu-i386)
# MPFR, for the oracle tests of the power of ten: Debian's multiarch
# libmpfr-dev of this architecture, which CI installs.
set(EWMIX_CROSS_MPFR REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
