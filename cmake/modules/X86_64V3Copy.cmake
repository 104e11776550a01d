# A second libewmix.so.1 for x86-64-v3 (AVX2, FMA, BMI2, ...), built from the
# same sources with the same link: installed under
# <libdir>/glibc-hwcaps/x86-64-v3/, where glibc's loader (2.33 and later)
# picks it by itself on a processor that has those features, and the baseline
# copy everywhere else. Nothing of ours runs to choose; a host changes
# nothing. Results are the same bits: power_of_ten uses the hardware's fused
# multiply-add there, with its own proven bounds, and every property's own
# arithmetic stays unfused (contraction is off in both copies).
#
# In the build tree the copy lies in x86-64-v3/, not glibc-hwcaps/: the
# build tree's programs find libewmix.so.1 through their run path, and a
# glibc-hwcaps folder there would give every test the v3 copy on this
# machine, leaving the baseline untested.
include(CheckCXXCompilerFlag)

set(ewmix_v3_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"
   AND CMAKE_SIZEOF_VOID_P EQUAL 8 AND NOT EWMIX_SANITIZE)
  check_cxx_compiler_flag(-march=x86-64-v3 EWMIX_HAVE_MARCH_X86_64_V3)
  if(EWMIX_HAVE_MARCH_X86_64_V3)
    set(ewmix_v3_default ON)
  endif()
endif()
option(EWMIX_X86_64_V3_COPY "Also build and install the x86-64-v3 copy of the library"
       ${ewmix_v3_default})

if(EWMIX_X86_64_V3_COPY)
  ewmix_library_objects(ewmix_objects_x86_64_v3 COMPILE_OPTIONS -march=x86-64-v3)
  ewmix_shared_library(ewmix_x86_64_v3 ewmix_objects_x86_64_v3)
  set_target_properties(ewmix_x86_64_v3 PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/x86-64-v3)
endif()
