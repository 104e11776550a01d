# Cross build for Linux on 64-bit IBM Z, big-endian, with Debian's
# g++-s390x-linux-gnu; the tests run under qemu-s390x.
# It has fused multiply-add: contraction stays off (ExactArithmetic.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(EWMIX_CROSS_TRIPLE s390x-linux-gnu)
set(EWMIX_QEMU_NAME qemu-s390x)
# MPFR: the multiarch libc6:s390x that libmpfr-dev:s390x needs installs only
# when the archive holds it at the build machine's own libc6 version; when
# it does not, the oracle tests are skipped (visibly).
set(EWMIX_CROSS_MPFR OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
