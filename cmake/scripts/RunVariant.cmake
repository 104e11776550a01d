# One variant build of the source tree, as one test of the main run:
# configured, built, and its own suite run by ctest.
#   cmake -DSOURCE_DIR=<tree> -DBINARY_DIR=<folder> -DGENERATOR=<generator>
#         -DCTEST=<ctest> -P RunVariant.cmake --
#         [PRESET <configure preset>] CONFIGURE <cmake args...> TEST <ctest args...>
# With PRESET, `cmake --preset` reads the toolchain file and the settings
# from CMakePresets.json; the CONFIGURE arguments come after them and win.
include(${CMAKE_CURRENT_LIST_DIR}/RunChecked.cmake)

# The arguments after `--`, which cmake leaves to the script.
set(args)
set(ours OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(ours)
    list(APPEND args "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(ours ON)
  endif()
endforeach()
cmake_parse_arguments(V "" "PRESET" "CONFIGURE;TEST" ${args})

set(preset)
if(V_PRESET)
  set(preset --preset ${V_PRESET})
endif()
ewmix_run_checked(${CMAKE_COMMAND} ${preset} -S ${SOURCE_DIR} -B ${BINARY_DIR}
                  -G ${GENERATOR} ${V_CONFIGURE})
ewmix_run_checked(${CMAKE_COMMAND} --build ${BINARY_DIR})
ewmix_run_checked(${CTEST} --test-dir ${BINARY_DIR} ${V_TEST})
