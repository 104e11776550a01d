# GoogleTest for the test programs of any build: Debian's package on this
# machine and in a Linux cross build that has the target's multiarch
# libgtest-dev; otherwise (a Windows or WebAssembly build, a cross target
# without the package) compiled from Debian's googletest sources with the
# build's own compiler. Include after QemuTesting, NodeTesting and
# WineTesting, whose findings it uses.
#
#   ewmix_use_googletest()               GTest::gtest, GTest::gtest_main, GTest::gmock
#   ewmix_gtest_tests(target source...)  one ctest test per TEST/TEST_P of the sources

macro(ewmix_use_googletest)
  if(EWMIX_UNDER_WINE OR EWMIX_GOOGLETEST_FROM_SOURCE)
    set(EWMIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
        "GoogleTest sources, compiled with the cross compiler")
    if(NOT EXISTS ${EWMIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "No GoogleTest sources in ${EWMIX_GOOGLETEST_SOURCE}: "
                          "install Debian's googletest (.ci/install-deps --full).")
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

# Under Wine the test list comes from the sources: discovery would have to
# run the Windows program while building. A test the target cannot run at
# all (support/target_skips.hpp) shows as skipped.
# A parameterised case is named by its suite's name generator
# (support/case_names.hpp), never by its parameter's printed value, which
# for a plain struct is its bytes, pointers included, and so differs from
# build to build.
set(EWMIX_TEST_SKIPS "ewmix: skipped on this target: ")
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
      SKIP_REGULAR_EXPRESSION "${EWMIX_TEST_SKIPS}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES SKIP_REGULAR_EXPRESSION "${EWMIX_TEST_SKIPS}")
  endif()
endfunction()
