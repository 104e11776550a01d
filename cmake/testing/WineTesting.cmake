# Testing a Windows build on this Linux machine: every test program run under
# Wine in a prefix of its own inside the build folder (GoogleTest, compiled
# with the cross compiler, is set up by GoogleTestSetup.cmake).
#
#   EWMIX_UNDER_WINE                     ON in such a build
#   ewmix_wine_test_properties(test...)  the Wine environment, for tests added by hand
#   ewmix_wine_environment(var dir arch) that environment for the build in `dir`
#   ewmix_find_wine32(var)               the path of Wine's 32-bit loader, if installed
#   ewmix_add_wine_prefix_setup()        the test that makes the prefix, once per run

# The environment the Windows tests of the build in `binary_dir` run Wine in:
# a prefix of their own inside that build folder, of the Windows `arch`
# (win64 or win32) the build is for. WINEDLLOVERRIDES keeps the first start
# from looking for the .NET and HTML engines, which nothing here uses, and
# from writing menu entries into the home folder: everything Wine writes
# stays in the prefix.
#
# A 32-bit build gets a 32-bit prefix (WINEARCH=win32): a 64-bit one runs
# 32-bit programs too, but only if it was made after Wine's 32-bit loader
# was installed, and it takes twice the space (1.3 GB against 0.6 GB) and a
# third more time to make.
function(ewmix_wine_environment out binary_dir arch)
  set(${out} "WINEPREFIX=${binary_dir}/wine-prefix" "WINEARCH=${arch}" "WINEDEBUG=-all"
      "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=" PARENT_SCOPE)
endfunction()

# Debian's wine runs 32-bit programs only with the loader of wine32:i386,
# which it keeps beside the 64-bit one; without it they cannot start.
function(ewmix_find_wine32 out)
  find_program(EWMIX_WINE32_LOADER NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
  set(${out} ${EWMIX_WINE32_LOADER} PARENT_SCOPE)
endfunction()

set(EWMIX_UNDER_WINE OFF)
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(EWMIX_UNDER_WINE ON)
endif()

if(EWMIX_UNDER_WINE)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The Windows tests run under Wine, which was not found: "
                        "install Debian's wine and wine64 (.ci/install-deps --full).")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(EWMIX_WINE_ARCH win32)
    ewmix_find_wine32(ewmix_wine32)
    if(NOT EXISTS "${ewmix_wine32}")
      message(FATAL_ERROR "The 32-bit Windows tests need Wine's 32-bit loader: "
                          "install Debian's wine32:i386 (.ci/install-deps --full).")
    endif()
  else()
    set(EWMIX_WINE_ARCH win64)
  endif()
  find_program(EWMIX_WINEBOOT wineboot REQUIRED)
  find_program(EWMIX_WINESERVER wineserver REQUIRED)
  set(EWMIX_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  ewmix_wine_environment(EWMIX_WINE_ENVIRONMENT ${PROJECT_BINARY_DIR} ${EWMIX_WINE_ARCH})
endif()

function(ewmix_wine_test_properties)
  if(NOT EWMIX_UNDER_WINE)
    return()
  endif()
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${EWMIX_WINE_ENVIRONMENT})
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()

# Wine's first start builds its prefix (most of a minute on a slow machine):
# once, before any Windows program runs.
function(ewmix_add_wine_prefix_setup)
  if(NOT EWMIX_UNDER_WINE)
    return()
  endif()
  add_test(NAME wine_prefix
    COMMAND ${CMAKE_COMMAND} -E env ${EWMIX_WINE_ENVIRONMENT}
            ${CMAKE_COMMAND} -DPREFIX=${EWMIX_WINE_PREFIX} -DARCH=${EWMIX_WINE_ARCH}
            -DWINEBOOT=${EWMIX_WINEBOOT}
            -DWINESERVER=${EWMIX_WINESERVER}
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/InitWinePrefix.cmake)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
endfunction()
