# Every build of src/math/power_of_ten.cpp, from one function: the library's
# own (in its object target), the tests' probe builds, the benchmarks'
# renamed copies, each for the baseline or for x86-64-v3.
#
#   ewmix_power_of_ten(<name> [INTO] [STATIC] [PROBE] [NAMESPACE <ns>]
#                      [SOURCE_DIR <src>] [COMPILE_OPTIONS <option>...])
#
#   INTO        <name> is an existing target (the library's objects): the file
#               is added to its sources and compiled with its flags, then
#               those of its property EWMIX_POWER_OF_TEN_OPTIONS, if any.
#   otherwise   a new library <name>: an object library, or a static one with
#               STATIC, compiled as the library's objects are
#               (ewmix_library_code) with <src> (default: this tree's src/) as
#               its include directory.
#   PROBE       compiles the test-only hooks in (math/power_of_ten_probe.hpp),
#               which the shipped library never has.
#   NAMESPACE   renames the namespace ewmix, so that the copy links into one
#               program beside the library's own build.
#   COMPILE_OPTIONS  added last, e.g. -march=x86-64-v3.
function(ewmix_power_of_ten name)
  cmake_parse_arguments(P "INTO;STATIC;PROBE" "NAMESPACE;SOURCE_DIR" "COMPILE_OPTIONS" ${ARGN})
  if(NOT P_SOURCE_DIR)
    set(P_SOURCE_DIR ${PROJECT_SOURCE_DIR}/src)
  endif()
  set(source ${P_SOURCE_DIR}/math/power_of_ten.cpp)
  if(P_INTO)
    target_sources(${name} PRIVATE ${source})
    # A target may compile this one file with options of its own, after its
    # others (its property EWMIX_POWER_OF_TEN_OPTIONS).
    set(own "$<TARGET_PROPERTY:EWMIX_POWER_OF_TEN_OPTIONS>")
    get_property(options SOURCE ${source} TARGET_DIRECTORY ${name} PROPERTY COMPILE_OPTIONS)
    if(NOT own IN_LIST options)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${name} APPEND PROPERTY COMPILE_OPTIONS
                   "${own}")
    endif()
    return()
  endif()
  if(P_STATIC)
    add_library(${name} STATIC ${source})
  else()
    add_library(${name} OBJECT ${source})
  endif()
  target_include_directories(${name} PUBLIC ${P_SOURCE_DIR})
  ewmix_library_code(${name})
  if(P_PROBE)
    target_compile_definitions(${name} PUBLIC EWMIX_POWER_OF_TEN_PROBE)
  endif()
  if(P_NAMESPACE)
    target_compile_definitions(${name} PRIVATE ewmix=${P_NAMESPACE})
  endif()
  target_compile_options(${name} PRIVATE ${P_COMPILE_OPTIONS})
endfunction()
