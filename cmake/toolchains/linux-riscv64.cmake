# Cross build for Linux on 64-bit RISC-V, with Debian's
# g++-riscv64-linux-gnu; the tests run under qemu-riscv64.
# It has fused multiply-add: contraction stays off (ExactArithmetic.cmake).
# Its NaNs are canonical (no payload or sign carried through), which the tests
# allow: they compare a NaN as NaN.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(EWMIX_CROSS_TRIPLE riscv64-linux-gnu)
set(EWMIX_QEMU_NAME qemu-riscv64)
# MPFR: riscv64 is no release architecture of this Debian and has no
# multiarch packages, so the oracle tests are skipped (visibly).
set(EWMIX_CROSS_MPFR OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
