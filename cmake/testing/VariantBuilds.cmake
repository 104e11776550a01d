# Other builds of this same source tree, each configured, built and tested as
# one test of the main run: the same golden tests under other compiler flags,
# another target platform or a sanitizer. Each variant builds in its own
# folder under the main build tree and runs its own ctest there
# (cmake/scripts/RunVariant.cmake).
#
#   ewmix_variant_build(NAME name [PRESET configure-preset] [TIMEOUT seconds]
#                       [TEST_ARGS ...] [CONFIGURE_ARGS -D... ...]
#                       [REQUIRES program ...])
#
# PRESET configures the variant with `cmake --preset`: CMakePresets.json
# gives its toolchain file and settings, CONFIGURE_ARGS come after them.
#
# A program of REQUIRES (a compiler) that is not found makes the variant a
# skip that names it; in CI, a failure of the configure.
#
#   ewmix_skipped_variant(name why)
#     the test variant_<name> only says why it did not run (exit 77, a skip);
#     in CI the configure fails with that reason.
option(EWMIX_VARIANT_BUILDS "Run the variant builds as tests of the main run" ON)

function(ewmix_skipped_variant name why)
  ewmix_missing_test(variant_${name} "${why}" LABELS variant)
endfunction()

function(ewmix_variant_build)
  cmake_parse_arguments(V "" "NAME;PRESET;TIMEOUT" "CONFIGURE_ARGS;TEST_ARGS;REQUIRES" ${ARGN})
  if(NOT EWMIX_VARIANT_BUILDS)
    return()
  endif()
  foreach(program IN LISTS V_REQUIRES)
    string(MAKE_C_IDENTIFIER "EWMIX_PROGRAM_${program}" found)
    find_program(${found} ${program})
    if(NOT ${found})
      ewmix_skipped_variant(${V_NAME}
        "the ${V_NAME} variant needs ${program} (.ci/install-deps --full)")
      return()
    endif()
  endforeach()
  if(NOT V_TIMEOUT)
    set(V_TIMEOUT 1200)
  endif()
  # A release build, unless the preset says otherwise; what the main run
  # builds and checks once is left out of every variant.
  set(configure CONFIGURE -DCMAKE_BUILD_TYPE=Release)
  if(V_PRESET)
    set(configure PRESET ${V_PRESET} CONFIGURE)
  endif()
  add_test(NAME variant_${V_NAME}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DBINARY_DIR=${PROJECT_BINARY_DIR}/variants/${V_NAME}
            -DGENERATOR=${CMAKE_GENERATOR} -DCTEST=${CMAKE_CTEST_COMMAND}
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/RunVariant.cmake --
            ${configure} -DEWMIX_VARIANT_BUILDS=OFF -DEWMIX_BUILD_BENCHMARKS=OFF
                         -DEWMIX_STATIC_CHECKS=OFF -DEWMIX_PACKAGE_INSTALL_TESTS=OFF
                         ${V_CONFIGURE_ARGS}
            TEST --output-on-failure -j 4 ${V_TEST_ARGS})
  set_tests_properties(variant_${V_NAME} PROPERTIES TIMEOUT ${V_TIMEOUT} LABELS variant)
endfunction()
