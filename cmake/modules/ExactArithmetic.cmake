# The flags every target of this project carries.
#
# Results are defined operation by operation in IEEE-754 binary64: no
# contraction into fused multiply-adds, no value-changing optimisation, and
# SSE2 arithmetic rather than x87 extended precision on 32-bit x86.
include(CheckCXXSourceCompiles)

# Whether the C++ compiler, given `flags` after the build's own, evaluates
# double arithmetic in double, each operation rounded to binary64: a
# FLT_EVAL_METHOD of 0 and, on 32-bit x86, SSE2 rather than the x87 stack
# (whose 64-bit significands round twice and keep values wider than double
# in registers). Checked afresh at every configure, as the build's flags may
# have changed.
function(ewmix_check_double_evaluation var flags)
  set(CMAKE_REQUIRED_FLAGS "${flags}")
  unset(${var} CACHE)
  check_cxx_source_compiles([[
#if !defined(__FLT_EVAL_METHOD__) || __FLT_EVAL_METHOD__ != 0
#error double arithmetic is evaluated in a wider format
#endif
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error double arithmetic runs on the x87
#endif
int main() { return 0; }
]] ${var})
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# Decided from what the compiler targets, not from CMAKE_SYSTEM_PROCESSOR:
# a -m32 build on an x86-64 machine still says x86_64 there. 32-bit x86
# compilers default to the x87; SSE2 is asked for, and the configure fails
# when double arithmetic would still not be plain binary64.
set(EWMIX_DOUBLE_ARITHMETIC_FLAGS "")
if(NOT MSVC)
  ewmix_check_double_evaluation(EWMIX_DOUBLES_AS_BUILT "")
  if(NOT EWMIX_DOUBLES_AS_BUILT)
    ewmix_check_double_evaluation(EWMIX_DOUBLES_WITH_SSE2 "-msse2 -mfpmath=sse")
    if(NOT EWMIX_DOUBLES_WITH_SSE2)
      message(FATAL_ERROR
        "${CMAKE_CXX_COMPILER} evaluates double arithmetic in a wider format than "
        "binary64 (the x87 on 32-bit x86), even with -msse2 -mfpmath=sse: the results "
        "would differ from every other target (the compiler's messages are in the "
        "configure log under CMakeFiles/).")
    endif()
    set(EWMIX_DOUBLE_ARITHMETIC_FLAGS -msse2 -mfpmath=sse)
  endif()
endif()

# ewmix_compile_flags(<target>): what every target of the project is
# compiled with, the library's code, its hosts, tests and benchmarks alike:
# the exact arithmetic above, and the project's warnings, which EWMIX_WERROR
# turns into errors.
function(ewmix_compile_flags target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise /W4 $<$<BOOL:${EWMIX_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math
                                             ${EWMIX_DOUBLE_ARITHMETIC_FLAGS}
                                             -Wall -Wextra -Wpedantic
                                             $<$<BOOL:${EWMIX_WERROR}>:-Werror>)
  endif()
endfunction()
