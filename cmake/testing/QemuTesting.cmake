# Testing a Linux cross build on this machine: every test program runs under
# qemu-user (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR), and GoogleTest is
# the target architecture's own, from Debian's multiarch libgtest-dev:<arch>
# or, where the archive has none, compiled from Debian's googletest sources
# with the cross compiler.
#
#   EWMIX_UNDER_QEMU                   ON in such a build
#   EWMIX_EMULATOR_COMMAND             the emulator command as one line, for
#                                      tests that start a program themselves
#   EWMIX_GOOGLETEST_FROM_SOURCE       ON when GoogleTest has to be compiled
set(EWMIX_UNDER_QEMU OFF)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(EWMIX_UNDER_QEMU ON)
endif()

if(EWMIX_UNDER_QEMU)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The tests of this cross build run under qemu-user, which was not "
                        "found: install Debian's qemu-user (.ci/install-deps --full).")
  endif()
  # binfmt_misc is not relied on: a test that starts a program of this build
  # puts the emulator in front of it, from this line split at the spaces.
  foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
    if(word MATCHES " ")
      message(FATAL_ERROR "The emulator command must have no spaces in its words: '${word}'")
    endif()
  endforeach()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " EWMIX_EMULATOR_COMMAND)

  find_package(GTest CONFIG QUIET)
  if(GTest_FOUND)
    message(STATUS "GoogleTest of the target: ${GTest_DIR}")
    set(EWMIX_GOOGLETEST_FROM_SOURCE OFF)
  else()
    message(STATUS "No GoogleTest package for ${CMAKE_LIBRARY_ARCHITECTURE}: compiling it")
    set(EWMIX_GOOGLETEST_FROM_SOURCE ON)
  endif()
endif()
