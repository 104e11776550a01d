# The array kernels (src/arrays/): one property over many points in the lanes
# of a register, one static library of hidden symbols per instruction set,
# for the hosts' modules to link. Each library carries its own build of the
# power of ten, compiled as its kernels are, so that the lanes a rounding
# test refuses are finished by the scalar code of the same instruction set.
#
#   ewmix_array_lanes(<name> [NAMESPACE <ns>] [SOURCES <file>...]
#                     [COMPILE_OPTIONS <option>...])
#
#   NAMESPACE   renames the namespace ewmix (the benchmarks link several
#               copies into one program)
#   SOURCES     further sources compiled alike into the library
#
# Made here: ewmix_array_lanes (the baseline: SSE2 lanes on x86, WebAssembly
# SIMD, one lane elsewhere), and beside each copy of the library for an
# x86-64 level ewmix_array_lanes_<level> (x86_64_v3: AVX2 and FMA,
# x86_64_v4: AVX-512). The array code (cmake/modules/ArrayCode.cmake)
# compiles the same kernels into its loops; these libraries are for the
# tests and benchmarks of the kernels themselves.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

# EWMIX_BASELINE_LANES: the lanes of the baseline kernels with this build's
# flags, as math/lanes.hpp decides (two with SSE2 on x86 and with
# WebAssembly's SIMD, one elsewhere, more where the flags choose an
# instruction set, as those of the -march=native variant do); and
# EWMIX_BASELINE_LANES_FUSED, whether they run the fused kernel. For the
# tests that check them.
set(CMAKE_REQUIRED_INCLUDES ${PROJECT_SOURCE_DIR}/src)
string(JOIN " " CMAKE_REQUIRED_FLAGS ${EWMIX_DOUBLE_ARITHMETIC_FLAGS})
foreach(lanes 8 4 2 1)
  check_cxx_source_compiles("#include \"math/lanes.hpp\"
static_assert(EWMIX_LANES_WIDTH == ${lanes}, \"\");
int main() { return 0; }" EWMIX_BASELINE_LANES_${lanes})
  if(EWMIX_BASELINE_LANES_${lanes})
    set(EWMIX_BASELINE_LANES ${lanes})
    break()
  endif()
endforeach()
check_cxx_source_compiles("#include \"math/hardware_fma.hpp\"
static_assert(EWMIX_HARDWARE_FMA, \"\");
int main() { return 0; }" EWMIX_BASELINE_LANES_FUSED)
if(NOT EWMIX_BASELINE_LANES_FUSED)
  set(EWMIX_BASELINE_LANES_FUSED 0)
endif()
unset(CMAKE_REQUIRED_INCLUDES)
unset(CMAKE_REQUIRED_FLAGS)

function(ewmix_array_lanes name)
  cmake_parse_arguments(A "" "NAMESPACE" "SOURCES;COMPILE_OPTIONS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/src/arrays/array_kernels.cpp ${A_SOURCES})
  ewmix_power_of_ten(${name} INTO)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  ewmix_library_code(${name})
  target_compile_options(${name} PRIVATE ${A_COMPILE_OPTIONS})
  if(A_NAMESPACE)
    target_compile_definitions(${name} PRIVATE ewmix=${A_NAMESPACE})
  endif()
endfunction()

ewmix_array_lanes(ewmix_array_lanes)
# One per copy of the library (cmake/modules/HwcapsCopies.cmake), compiled as
# that copy is.
get_property(ewmix_lanes_levels GLOBAL PROPERTY EWMIX_HWCAPS_LEVELS)
foreach(level IN LISTS ewmix_lanes_levels)
  string(MAKE_C_IDENTIFIER ${level} id)
  ewmix_level_options(${level} options)
  ewmix_array_lanes(ewmix_array_lanes_${id} COMPILE_OPTIONS ${options})
  set_target_properties(ewmix_array_lanes_${id} PROPERTIES
    EWMIX_POWER_OF_TEN_OPTIONS "${options_POWER_OF_TEN}")
endforeach()
