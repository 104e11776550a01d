# glibc's loader picks the copy of the highest x86-64 level the processor has
# from an installed tree:
#   cmake -DBUILD_DIR=<build tree> -DPREFIX=<empty folder> -DLIBDIR=<lib dir>
#         -DHOST=<which_library> -DLOADER=<ld.so> "-DLEVELS=<levels built>"
#         -P check_loader_choice.cmake
# Installs the runtime component into PREFIX, then runs the host with
# LD_LIBRARY_PATH=<PREFIX>/<LIBDIR>: it must map
# <LIBDIR>/glibc-hwcaps/<level>/libewmix.so.1 for the highest level the
# loader reports supported. Then the features are masked from the loader
# (a glibc tunable) one level at a time: with AVX-512 masked it must map the
# x86-64-v3 copy, with AVX2 masked the baseline, and every copy must give the
# same viscosity, bit for bit. Prints "skipped: ..." (which the test takes as
# a skip) where glibc has no hwcaps folders or the processor has none of the
# levels.
#
# With -DEMULATOR=<qemu-x86_64> -DCPU=<model> the host runs under the
# emulator as well, on a model of an older processor: there the loader must
# map the copy of the highest level it reports for that model (x86-64-v3 on
# a Haswell, the baseline on a Westmere), whose viscosity must be the one of
# the native run.
set(emulated)
if(EMULATOR)
  set(emulated ${EMULATOR} -cpu ${CPU})
endif()

# The highest level of LEVELS that the loader (under `runner`) reports
# supported, or "baseline".
function(highest_supported out)
  execute_process(COMMAND ${ARGN} ${LOADER} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT help MATCHES "Subdirectories of glibc-hwcaps directories")
    message("skipped: this glibc's loader (${LOADER}) has no glibc-hwcaps folders (glibc 2.33 on)")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(highest baseline)
  foreach(level IN LISTS LEVELS)
    if(help MATCHES "${level} \\(supported")
      set(highest ${level})
    endif()
  endforeach()
  set(${out} ${highest} PARENT_SCOPE)
endfunction()

highest_supported(native_level)
if(native_level STREQUAL "")
  return()
endif()
if(NOT EMULATOR AND native_level STREQUAL "baseline")
  message("skipped: the loader reports that this processor has none of ${LEVELS}")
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
set(files libewmix.so.1)
foreach(level IN LISTS LEVELS)
  list(APPEND files glibc-hwcaps/${level}/libewmix.so.1)
endforeach()
foreach(file IN LISTS files)
  if(NOT EXISTS ${libdir}/${file})
    message(FATAL_ERROR "the install lacks ${libdir}/${file}")
  endif()
endforeach()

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

# Fails unless the loader mapped the copy of `level` (`when` names the run).
function(expect_copy mapped level when)
  if(level STREQUAL "baseline")
    set(file ${libdir}/libewmix.so.1)
  else()
    set(file ${libdir}/glibc-hwcaps/${level}/libewmix.so.1)
  endif()
  file(REAL_PATH ${mapped} mapped_real)
  file(REAL_PATH ${file} expected_real)
  if(NOT mapped_real STREQUAL expected_real)
    message(FATAL_ERROR "${when} the loader mapped ${mapped}, not the ${level} copy ${file}")
  endif()
endfunction()

run_host(native native_value)
expect_copy(${native} ${native_level} "on this processor")

if(EMULATOR)
  highest_supported(emulated_level ${emulated})
  if(emulated_level STREQUAL native_level)
    message(FATAL_ERROR "the loader under ${emulated} reports ${emulated_level}, as on this "
                        "processor: no model of an older one")
  endif()
  run_host(emulated_path emulated_value ${emulated})
  expect_copy(${emulated_path} ${emulated_level} "on ${CPU}")
  if(NOT emulated_value STREQUAL native_value)
    message(FATAL_ERROR "the ${emulated_level} copy on ${CPU} gives the viscosity "
                        "${emulated_value}, this processor's run ${native_value} (${native})")
  endif()
  message(STATUS "on ${CPU} the loader mapped the ${emulated_level} copy ${emulated_path}; "
                 "viscosity ${emulated_value}, as from ${native} on this processor")
  return()
endif()

# Down one level at a time, by the features the loader is told to ignore.
set(report "${native_level} copy mapped: ${native}")
foreach(step "x86-64-v3;-AVX512F" "baseline;-AVX2")
  list(GET step 0 level)
  list(GET step 1 mask)
  if(level STREQUAL native_level)
    continue()
  endif()
  run_host(path value GLIBC_TUNABLES=glibc.cpu.hwcaps=${mask})
  expect_copy(${path} ${level} "with ${mask} masked")
  if(NOT value STREQUAL native_value)
    message(FATAL_ERROR "the copies differ: viscosity ${native_value} (${native_level}), "
                        "${value} (${level})")
  endif()
  string(APPEND report "; ${level} with ${mask} masked: ${path}")
endforeach()
message(STATUS "${report}; viscosity ${native_value} from each")
