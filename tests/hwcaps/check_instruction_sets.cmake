# The two copies are built for what they claim:
#   cmake -DBASELINE=<lib> -DV3=<lib> -DPLAIN_BASELINE=ON|OFF -DOBJDUMP=<objdump>
#         -P check_instruction_sets.cmake
# The baseline copy has no VEX-encoded instruction at all (plain x86-64; not
# checked where the build's flags choose an instruction set for it,
# PLAIN_BASELINE=OFF); in the x86-64-v3 copy, 10^x (power_of_ten and its
# two-lane form) has fused multiply-adds, written out in the code: the
# compiler, GCC or Clang, took the fused variant (contraction is off, so no
# other operation is fused).
foreach(which BASELINE V3)
  execute_process(COMMAND ${OBJDUMP} -d -C --no-show-raw-insn ${${which}}
                  OUTPUT_VARIABLE code_${which} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${${which}}")
  endif()
endforeach()
if(PLAIN_BASELINE AND code_BASELINE MATCHES "\t(v[a-z0-9]+)[ \t\n]")
  message(FATAL_ERROR "the baseline copy uses ${CMAKE_MATCH_1}, an AVX instruction")
endif()
# objdump writes each function as a block: "<address> <name>:" and its
# instructions, up to an empty line.
set(report)
foreach(name "ewmix::power_of_ten(double)" "ewmix::power_of_ten_pair(double, double)")
  string(FIND "${code_V3}" " <${name}>:\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "no ${name} in the x86-64-v3 copy")
  endif()
  string(SUBSTRING "${code_V3}" ${start} -1 body)
  string(FIND "${body}" "\n\n" end)
  string(SUBSTRING "${body}" 0 ${end} body)
  string(REGEX MATCHALL "\tvf(n?m(add|sub))[0-9]+[sp]d[ \t]" fused "${body}")
  list(LENGTH fused count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${name} of the x86-64-v3 copy has no fused multiply-add: "
                        "the compiler took the variant for targets without one")
  endif()
  list(APPEND report "${name}: ${count}")
endforeach()
string(REPLACE ";" ", " report "${report}")
message(STATUS "baseline checked for AVX: ${PLAIN_BASELINE}; fused multiply-adds in the "
               "x86-64-v3 copy's ${report}")
