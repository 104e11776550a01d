# Testing a Windows build on this Linux machine: GoogleTest compiled from its
# Debian source package with the cross compiler, and every test program run
# under Wine in a prefix of its own inside the build folder.
#
#   ewmix_use_googletest()               GTest::gtest, GTest::gtest_main, GTest::gmock
#   ewmix_gtest_tests(target source...)  one ctest test per TEST/TEST_P of the sources
#   ewmix_wine_test_properties(test...)  the Wine environment, for tests added by hand
#   ewmix_wine_environment(var dir)      that environment for the build in `dir`

# The environment the Windows tests of the build in `binary_dir` run Wine in:
# a prefix of their own inside that build folder. WINEDLLOVERRIDES keeps the
# first start from looking for the .NET and HTML engines, which nothing here
# uses, and from writing menu entries into the home folder: everything Wine
# writes stays in the prefix.
function(ewmix_wine_environment out binary_dir)
  set(${out} "WINEPREFIX=${binary_dir}/wine-prefix" "WINEDEBUG=-all"
      "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=" PARENT_SCOPE)
endfunction()

set(EWMIX_UNDER_WINE OFF)
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(EWMIX_UNDER_WINE ON)
endif()

if(EWMIX_UNDER_WINE)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The Windows tests run under Wine, which was not found: "
                        "install Debian's wine and wine64 (.ci/install-deps).")
  endif()
  find_program(EWMIX_WINEBOOT wineboot REQUIRED)
  find_program(EWMIX_WINESERVER wineserver REQUIRED)
  set(EWMIX_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  ewmix_wine_environment(EWMIX_WINE_ENVIRONMENT ${PROJECT_BINARY_DIR})
endif()

macro(ewmix_use_googletest)
  if(EWMIX_UNDER_WINE OR EWMIX_GOOGLETEST_FROM_SOURCE)
    set(EWMIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
        "GoogleTest sources, compiled with the cross compiler")
    if(NOT EXISTS ${EWMIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources in ${EWMIX_GOOGLETEST_SOURCE}: "
                          "install Debian's googletest (.ci/install-deps).")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${EWMIX_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Test programs carry the C++ runtime and winpthreads in themselves, so
    # that Wine needs no DLL of the toolchain to run them.
    if(EWMIX_UNDER_WINE)
      foreach(lib gtest gtest_main gmock gmock_main)
        target_link_options(${lib} INTERFACE -static)
      endforeach()
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endmacro()

function(ewmix_wine_test_properties)
  if(NOT EWMIX_UNDER_WINE)
    return()
  endif()
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${EWMIX_WINE_ENVIRONMENT})
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
endfunction()

# Under Wine the test list comes from the sources: discovery would have to
# run the Windows program while building. A test whose only deviations are
# the known ones of its platform shows as skipped (support/expected_to_differ.hpp).
set(EWMIX_EXPECTED_TO_DIFFER_LINE "ewmix: cases expected to differ here")
function(ewmix_gtest_tests target)
  if(EWMIX_UNDER_WINE)
    # Only the test sources are scanned (not objects a target links in), and
    # each test is named after its program too: two programs may run the
    # same test source.
    set(sources ${ARGN})
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    gtest_add_tests(TARGET ${target} SOURCES ${sources} TEST_PREFIX "${target}." TEST_LIST tests)
    ewmix_wine_test_properties(${tests})
    set_tests_properties(${tests} PROPERTIES
      SKIP_REGULAR_EXPRESSION "${EWMIX_EXPECTED_TO_DIFFER_LINE}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
      PROPERTIES SKIP_REGULAR_EXPRESSION "${EWMIX_EXPECTED_TO_DIFFER_LINE}")
  endif()
endfunction()

# Wine's first start builds its prefix (most of a minute on a slow machine):
# once, before any Windows program runs.
function(ewmix_add_wine_prefix_setup)
  if(NOT EWMIX_UNDER_WINE)
    return()
  endif()
  add_test(NAME wine_prefix
    COMMAND ${CMAKE_COMMAND} -E env ${EWMIX_WINE_ENVIRONMENT}
            ${CMAKE_COMMAND} -DPREFIX=${EWMIX_WINE_PREFIX} -DWINEBOOT=${EWMIX_WINEBOOT}
            -DWINESERVER=${EWMIX_WINESERVER} -P ${PROJECT_SOURCE_DIR}/cmake/InitWinePrefix.cmake)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
endfunction()

