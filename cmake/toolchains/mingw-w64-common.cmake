# What the two Windows cross builds share: Debian's mingw-w64 GCC for the
# triple in `ewmix_mingw_prefix`, and Wine to run the tests. Not a toolchain
# file of its own: mingw-w64-x86_64.cmake and mingw-w64-i686.cmake set the
# processor and the triple and include this.
#
# The posix thread model of the compiler, deliberately: GCC 12's libstdc++
# has std::thread and std::mutex only in that model, and the thread tests use
# them. The library itself uses no threads and none of the C++ runtime, so
# the model changes nothing in ewmix.dll; the test programs link the C++
# runtime and winpthreads statically and need no DLL of the toolchain.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ewmix_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ewmix_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${ewmix_mingw_prefix}-windres)
set(CMAKE_AR ${ewmix_mingw_prefix}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ewmix_mingw_prefix}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${ewmix_mingw_prefix}-objdump CACHE FILEPATH "")

# Only the toolchain's own headers and libraries; programs of the build
# machine are still found on its PATH.
set(CMAKE_FIND_ROOT_PATH /usr/${ewmix_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows programs through Wine. The tests give Wine its
# prefix inside the build folder (see cmake/testing/WineTesting.cmake).
find_program(EWMIX_WINE NAMES wine wine64)
if(EWMIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${EWMIX_WINE})
endif()
