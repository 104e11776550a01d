# The two copies are built for what they claim:
#   cmake -DBASELINE=<lib> -DV3=<lib> -DPLAIN_BASELINE=ON|OFF -DOBJDUMP=<objdump>
#         -P check_instruction_sets.cmake
# The baseline copy has no VEX-encoded instruction at all (plain x86-64; not
# checked where the build's flags choose an instruction set for it,
# PLAIN_BASELINE=OFF); the x86-64-v3 copy has fused multiply-adds
# (power_of_ten's, written out in the code: contraction is off, so no other
# operation is fused).
foreach(which BASELINE V3)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${${which}}
                  OUTPUT_VARIABLE code_${which} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${${which}}")
  endif()
endforeach()
if(PLAIN_BASELINE AND code_BASELINE MATCHES "\t(v[a-z0-9]+) ")
  message(FATAL_ERROR "the baseline copy uses ${CMAKE_MATCH_1}, an AVX instruction")
endif()
string(REGEX MATCHALL "\tvf(n?m(add|sub))[0-9]+sd " fused "${code_V3}")
list(LENGTH fused count)
if(count EQUAL 0)
  message(FATAL_ERROR "the x86-64-v3 copy has no fused multiply-add: built without FMA?")
endif()
message(STATUS "baseline checked for AVX: ${PLAIN_BASELINE}; x86-64-v3 copy: ${count} fused "
               "multiply-adds")
