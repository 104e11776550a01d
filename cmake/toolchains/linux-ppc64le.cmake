# Cross build for Linux on 64-bit POWER, little-endian, with Debian's
# g++-powerpc64le-linux-gnu; the tests run under qemu-ppc64le.
# It has fused multiply-add: contraction stays off (ExactArithmetic.cmake).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(EWMIX_CROSS_TRIPLE powerpc64le-linux-gnu)
set(EWMIX_QEMU_NAME qemu-ppc64le)
# MPFR, for the oracle tests of the power of ten: Debian's multiarch
# libmpfr-dev of this architecture, which CI installs.
set(EWMIX_CROSS_MPFR REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
