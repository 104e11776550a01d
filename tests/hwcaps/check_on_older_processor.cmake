# On an older processor, modelled by qemu-user:
#   cmake -DEMULATOR=<qemu-x86_64> -DCPU=<model> -DLACKS=<levels> -DRUN_ON_LEVEL=<run_on_level.sh>
#         -DPROBE=<cpu_runs_level> "-DPROGRAMS=<level>=<program>;..."
#         <the arguments of check_loader_choice.cmake> -P check_on_older_processor.cmake
# every test program of a copy for a level in LACKS is a skip that says why
# (its wrapper exits 77, never running the program, which would die of an
# illegal instruction), and the loader maps the copy of the highest level
# the model has (check_loader_choice.cmake).
cmake_minimum_required(VERSION 3.25)
set(ENV{EWMIX_X86_64_EMULATOR} "${EMULATOR} -cpu ${CPU}")
foreach(entry IN LISTS PROGRAMS)
  string(REGEX REPLACE "=.*" "" level "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" program "${entry}")
  if(NOT level IN_LIST LACKS)
    continue()
  endif()
  execute_process(COMMAND sh ${RUN_ON_LEVEL} ${PROBE} ${level} ${program}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 77 OR NOT out MATCHES "^skipped: this processor lacks ${level}")
    message(FATAL_ERROR "on ${CPU}, ${program} was not skipped (${rc}):\n${out}${err}")
  endif()
  get_filename_component(name ${program} NAME)
  string(REGEX REPLACE "^skipped: ([^\n]*)\n?$" "\\1" reason "${out}")
  message(STATUS "on ${CPU}, ${name} is a skip: ${reason}")
endforeach()
unset(ENV{EWMIX_X86_64_EMULATOR})
include(${CMAKE_CURRENT_LIST_DIR}/check_loader_choice.cmake)
