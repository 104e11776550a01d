# The shared part of the Linux cross toolchains (linux-<target>.cmake): Debian's
# cross GCC for one target, its libraries, and qemu-user to run what it builds.
#
# The including file sets, before it includes this one:
#   CMAKE_SYSTEM_PROCESSOR  the target's processor name
#   EWMIX_CROSS_TRIPLE      the GNU triple of Debian's cross compiler
#   EWMIX_QEMU_NAME         the qemu-user program for the target (qemu-aarch64)
#   EWMIX_CROSS_MULTIARCH   the name of Debian's multiarch folders for the
#                           target, when it is not the triple
set(CMAKE_SYSTEM_NAME Linux)
if(NOT EWMIX_CROSS_MULTIARCH)
  set(EWMIX_CROSS_MULTIARCH ${EWMIX_CROSS_TRIPLE})
endif()

set(CMAKE_C_COMPILER ${EWMIX_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${EWMIX_CROSS_TRIPLE}-g++)

# Libraries come first from the cross toolchain's own tree (its libc, libm
# and libstdc++), then from the build machine's multiarch folders of the
# same architecture (/usr/lib/<triple>: GoogleTest, MPFR and GMP, installed
# as libgtest-dev:<arch> and libmpfr-dev:<arch>). Headers likewise: the
# multiarch packages put theirs in /usr/include, which the cross compiler
# searches after its own, so no folder of the build machine ever comes first.
# Programs (nm, readelf, qemu) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${EWMIX_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every test program runs under qemu-user; binfmt_misc is not relied on, so a
# test that starts another program of the build has to put the emulator in
# front of it itself (EWMIX_EMULATOR_COMMAND of QemuTesting.cmake, one line).
#
# -L gives the emulated loader its root, where it finds the cross toolchain's
# ld.so. LD_LIBRARY_PATH then makes that loader take libc from the same
# toolchain tree: left to the build machine's ld.so.cache, it would take the
# multiarch libc6:<arch> instead, and with that mix of loader and libc a
# program that starts a thread hangs in pthread_create.
find_program(EWMIX_QEMU ${EWMIX_QEMU_NAME})
if(EWMIX_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${EWMIX_QEMU} -L /usr/${EWMIX_CROSS_TRIPLE}
      -E LD_LIBRARY_PATH=/usr/${EWMIX_CROSS_TRIPLE}/lib:/usr/lib/${EWMIX_CROSS_MULTIARCH})
endif()
