# On a processor without x86-64-v3, modelled by qemu-user:
#   cmake -DEMULATOR=<qemu-x86_64> -DCPU=<model> -DRUN_ON_V3=<run_on_x86_64_v3.sh>
#         -DPROBE=<cpu_has_x86_64_v3> "-DPROGRAMS=<the copy's test programs>"
#         <the arguments of check_loader_choice.cmake> -P check_without_x86_64_v3.cmake
# every test program of the x86-64-v3 copy is a skip that says why (its
# wrapper exits 77, never running the program, which would die of an illegal
# instruction), and the loader maps the baseline copy (check_loader_choice.cmake).
cmake_minimum_required(VERSION 3.25)
set(ENV{EWMIX_X86_64_EMULATOR} "${EMULATOR} -cpu ${CPU}")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND sh ${RUN_ON_V3} ${PROBE} ${program}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 77 OR NOT out MATCHES "^skipped: this processor lacks x86-64-v3")
    message(FATAL_ERROR "on ${CPU}, ${program} was not skipped (${rc}):\n${out}${err}")
  endif()
  get_filename_component(name ${program} NAME)
  string(REGEX REPLACE "^skipped: ([^\n]*)\n?$" "\\1" reason "${out}")
  message(STATUS "on ${CPU}, ${name} is a skip: ${reason}")
endforeach()
unset(ENV{EWMIX_X86_64_EMULATOR})
include(${CMAKE_CURRENT_LIST_DIR}/check_loader_choice.cmake)
