# Cross build for Linux on 32-bit ARM, hard-float (VFP registers carry the
# floating-point arguments), with Debian's g++-arm-linux-gnueabihf; the tests
# run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(EWMIX_CROSS_TRIPLE arm-linux-gnueabihf)
set(EWMIX_QEMU_NAME qemu-arm)
# MPFR, for the oracle tests of the power of ten: Debian's multiarch
# libmpfr-dev of this architecture, which CI installs.
set(EWMIX_CROSS_MPFR REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
