# glibc's loader picks the x86-64-v3 copy from an installed tree:
#   cmake -DBUILD_DIR=<build tree> -DPREFIX=<empty folder> -DLIBDIR=<lib dir>
#         -DHOST=<which_library> -DLOADER=<ld.so> -P check_loader_choice.cmake
# Installs the runtime component into PREFIX, then runs the host with
# LD_LIBRARY_PATH=<PREFIX>/<LIBDIR>: it must map
# <LIBDIR>/glibc-hwcaps/x86-64-v3/libewmix.so.1. With the processor's AVX2
# masked from the loader (a glibc tunable) it must map the baseline copy
# instead, and both must give the same viscosity, bit for bit. Prints
# "skipped: ..." (which the test takes as a skip) where glibc has no hwcaps
# folders or the processor lacks x86-64-v3.
#
# With -DEMULATOR=<qemu-x86_64> -DCPU=<model of a processor without
# x86-64-v3> the host runs under the emulator as well: there the loader must
# report no x86-64-v3 and map the baseline copy, whose viscosity must be the
# one of the native run.
set(emulated)
if(EMULATOR)
  set(emulated ${EMULATOR} -cpu ${CPU})
endif()
execute_process(COMMAND ${emulated} ${LOADER} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT help MATCHES "Subdirectories of glibc-hwcaps directories")
  message("skipped: this glibc's loader (${LOADER}) has no glibc-hwcaps folders (glibc 2.33 on)")
  return()
endif()
if(EMULATOR)
  if(help MATCHES "x86-64-v3 \\(supported")
    message(FATAL_ERROR "the loader under ${emulated} reports x86-64-v3: no model of a "
                        "processor without it")
  endif()
elseif(NOT help MATCHES "x86-64-v3 \\(supported")
  message("skipped: the loader reports that this processor lacks x86-64-v3")
  return()
endif()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component runtime
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing the runtime component into ${PREFIX} failed")
endif()
set(libdir ${PREFIX}/${LIBDIR})
set(v3_copy ${libdir}/glibc-hwcaps/x86-64-v3/libewmix.so.1)
if(NOT EXISTS ${v3_copy} OR NOT EXISTS ${libdir}/libewmix.so.1)
  message(FATAL_ERROR "the install lacks ${v3_copy} or ${libdir}/libewmix.so.1")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake)
# The host prints the library the loader mapped and a viscosity.
function(run_host out_path out_value)
  ewmix_run_checked(OUTPUT_VARIABLE out
                    ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${ARGN} ${HOST})
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  list(GET lines 0 path)
  list(GET lines 1 value)
  set(${out_path} ${path} PARENT_SCOPE)
  set(${out_value} ${value} PARENT_SCOPE)
endfunction()

# Fails unless the loader mapped the baseline copy (`when` names the run).
function(expect_baseline mapped when)
  file(REAL_PATH ${mapped} mapped_real)
  file(REAL_PATH ${libdir}/libewmix.so.1 baseline_real)
  if(NOT mapped_real STREQUAL baseline_real)
    message(FATAL_ERROR "${when} the loader mapped ${mapped}, not the baseline copy")
  endif()
endfunction()

if(EMULATOR)
  run_host(native native_value)
  run_host(emulated_path emulated_value ${emulated})
  expect_baseline(${emulated_path} "on ${CPU}")
  if(NOT emulated_value STREQUAL native_value)
    message(FATAL_ERROR "the baseline copy on ${CPU} gives the viscosity ${emulated_value}, "
                        "this processor's run ${native_value} (${native})")
  endif()
  message(STATUS "on ${CPU} the loader mapped the baseline copy ${emulated_path}; viscosity "
                 "${emulated_value}, as from ${native} on this processor")
  return()
endif()

run_host(picked picked_value)
file(REAL_PATH ${picked} picked_real)
file(REAL_PATH ${v3_copy} v3_real)
if(NOT picked_real STREQUAL v3_real)
  message(FATAL_ERROR "the loader mapped ${picked}, not the x86-64-v3 copy ${v3_copy}")
endif()

run_host(baseline baseline_value GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2)
expect_baseline(${baseline} "with AVX2 masked")
if(NOT picked_value STREQUAL baseline_value)
  message(FATAL_ERROR "the copies differ: viscosity ${picked_value} (x86-64-v3), "
                      "${baseline_value} (baseline)")
endif()
message(STATUS "x86-64-v3 copy mapped: ${picked}; baseline with AVX2 masked: ${baseline}; "
               "viscosity ${picked_value} from both")
