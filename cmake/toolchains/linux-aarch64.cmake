# Cross build for Linux on 64-bit ARM, with Debian's
# g++-aarch64-linux-gnu; the tests run under qemu-aarch64.
# It has fused multiply-add: contraction stays off (ExactArithmetic.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(EWMIX_CROSS_TRIPLE aarch64-linux-gnu)
set(EWMIX_QEMU_NAME qemu-aarch64)
# MPFR, for the oracle tests of the power of ten: Debian's multiarch
# libmpfr-dev of this architecture, which CI installs.
set(EWMIX_CROSS_MPFR REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
