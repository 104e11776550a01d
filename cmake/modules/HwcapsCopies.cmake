# More copies of libewmix.so.1, one per x86-64 level (x86-64-v3: AVX2, FMA,
# BMI2, ...; x86-64-v4: AVX-512 as well), each built from the same sources
# with the same link and installed under <libdir>/glibc-hwcaps/<level>/, where
# glibc's loader (2.33 and later) picks the highest level the processor has
# by itself, and the baseline copy everywhere else. Nothing of ours runs to
# choose; a host changes nothing. Results are the same bits: power_of_ten
# uses the hardware's fused multiply-add in both copies, with its own proven
# bounds, every property's own arithmetic stays unfused (contraction is off
# in every copy), and the x86-64-v4 copy asks whether the caller's
# environment is the default one by a probe of AVX-512 arithmetic that raises
# no flag, where the others read MXCSR (src/boundary/caller_environment.hpp).
#
#   ewmix_hwcaps_copy(<level>)
#     the option EWMIX_<LEVEL>_COPY (on where the target is Linux x86-64 and
#     the compiler knows -march=<level>; off in sanitizer builds), and with it
#     the object library ewmix_objects_<level> and the shared library
#     ewmix_<level> (x86-64-v4 -> ewmix_objects_x86_64_v4, ewmix_x86_64_v4).
#     The level is appended to the global property EWMIX_HWCAPS_LEVELS, which
#     the install, the packages and the tests read.
#
# In the build tree a copy lies in <level>/, not glibc-hwcaps/<level>/: the
# build tree's programs find libewmix.so.1 through their run path, and a
# glibc-hwcaps folder there would give every test the highest copy on this
# machine, leaving the baseline untested.
include(CheckCXXCompilerFlag)

# The compile options of a copy for `level` ("baseline" or an x86-64 level):
# <out> for its code, <out>_POWER_OF_TEN for power_of_ten.cpp within it. The
# x86-64-v4 copy's power of ten is the x86-64-v3 copy's object code: with
# AVX-512 the compiler encodes its two-lane code in EVEX (broadcast operands,
# the upper sixteen registers), which gives the same bits but measured 3.7 %
# slower in latency on the viscosity (bench/library_copies_bench.cpp), and
# gains nothing for two lanes.
function(ewmix_level_options level out)
  set(code)
  set(power_of_ten)
  if(NOT level STREQUAL "baseline")
    set(code -march=${level})
  endif()
  if(level STREQUAL "x86-64-v4")
    set(power_of_ten -march=x86-64-v3)
  endif()
  set(${out} ${code} PARENT_SCOPE)
  set(${out}_POWER_OF_TEN ${power_of_ten} PARENT_SCOPE)
endfunction()

set_property(GLOBAL PROPERTY EWMIX_HWCAPS_LEVELS "")

function(ewmix_hwcaps_copy level)
  string(MAKE_C_IDENTIFIER ${level} id)
  string(TOUPPER ${id} ID)
  set(default OFF)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"
     AND CMAKE_SIZEOF_VOID_P EQUAL 8 AND NOT EWMIX_SANITIZE)
    check_cxx_compiler_flag(-march=${level} EWMIX_HAVE_MARCH_${ID})
    if(EWMIX_HAVE_MARCH_${ID})
      set(default ON)
    endif()
  endif()
  option(EWMIX_${ID}_COPY "Also build and install the ${level} copy of the library" ${default})
  if(NOT EWMIX_${ID}_COPY)
    return()
  endif()
  ewmix_level_options(${level} options)
  ewmix_library_objects(ewmix_objects_${id} COMPILE_OPTIONS ${options}
                        POWER_OF_TEN_OPTIONS ${options_POWER_OF_TEN})
  ewmix_shared_library(ewmix_${id} ewmix_objects_${id})
  set_target_properties(ewmix_${id} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${level})
  set_property(GLOBAL APPEND PROPERTY EWMIX_HWCAPS_LEVELS ${level})
endfunction()
