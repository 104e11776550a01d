cmake_minimum_required(VERSION 3.25)
# The copies are built for what they claim:
#   cmake -DBASELINE=<lib> -DV3=<lib> [-DV4=<lib>] -DPLAIN_BASELINE=ON|OFF -DOBJDUMP=<objdump>
#         -P check_instruction_sets.cmake
# - The baseline copy has no VEX-encoded instruction at all (plain x86-64;
#   not checked where the build's flags choose an instruction set for it,
#   PLAIN_BASELINE=OFF).
# - In the x86-64-v3 and x86-64-v4 copies, 10^x (power_of_ten and its
#   two-lane form) has fused multiply-adds, written out in the code: the
#   compiler, GCC or Clang, took the fused variant (contraction is off, so no
#   other operation is fused).
# - Each routine that guards the caller's environment has, in the x86-64-v4
#   copy, the AVX-512 probe (vroundpd with the rounding of the register and
#   the precision exception suppressed, vaddsd with embedded round-to-nearest
#   and every exception suppressed), and reads no MXCSR on its way; the
#   probe is nowhere in the x86-64-v3 copy or the plain baseline, which read
#   the register.
set(copies BASELINE V3)
if(V4)
  list(APPEND copies V4)
endif()
foreach(which IN LISTS copies)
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
function(function_body out code name what)
  string(FIND "${code}" " <${name}>:\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "no ${name} in the ${what} copy")
  endif()
  string(SUBSTRING "${code}" ${start} -1 body)
  string(FIND "${body}" "\n\n" end)
  string(SUBSTRING "${body}" 0 ${end} body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

set(probe_rounding "\tvroundpd[ \t]+\\$(0xc|12),")
set(probe_add "\tvaddsd[ \t]+\\{rn-sae\\},")
set(report)
foreach(which V3 V4)
  if(NOT which IN_LIST copies)
    continue()
  endif()
  foreach(name "ewmix::power_of_ten(double)" "ewmix::power_of_ten_pair(double, double)")
    function_body(body "${code_${which}}" "${name}" ${which})
    string(REGEX MATCHALL "\tvf(n?m(add|sub))[0-9]+[sp]d[ \t]" fused "${body}")
    list(LENGTH fused count)
    if(count EQUAL 0)
      message(FATAL_ERROR "${name} of the ${which} copy has no fused multiply-add: "
                          "the compiler took the variant for targets without one")
    endif()
    list(APPEND report "${which} ${name}: ${count}")
  endforeach()
endforeach()

set(without_probe V3)
if(PLAIN_BASELINE)
  list(APPEND without_probe BASELINE)
endif()
foreach(which IN LISTS without_probe)
  if(code_${which} MATCHES "${probe_add}")
    message(FATAL_ERROR "the ${which} copy has the AVX-512 probe of the environment")
  endif()
endforeach()
if(V4)
  foreach(name SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULVISC)
    function_body(body "${code_V4}" ${name} V4)
    if(NOT body MATCHES "${probe_rounding}" OR NOT body MATCHES "${probe_add}")
      message(FATAL_ERROR "${name} of the x86-64-v4 copy lacks the AVX-512 probe")
    endif()
    # The register is read on the cold path only, out of the routine.
    if(body MATCHES "\tv?stmxcsr")
      message(FATAL_ERROR "${name} of the x86-64-v4 copy reads MXCSR on its hot path")
    endif()
  endforeach()
  list(APPEND report "the probe in the four guarded routines of V4")
endif()
string(REPLACE ";" ", " report "${report}")
message(STATUS "baseline checked for AVX and for the probe: ${PLAIN_BASELINE}; V3 checked for "
               "the probe; fused multiply-adds in ${report}")
