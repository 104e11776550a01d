# Runs a program under valgrind's memcheck and fails on any error it reports:
#   cmake -DVALGRIND=... -DPROGRAM=... "-DARGS=a;b" -P run_memcheck.cmake
# Valgrind decodes the instructions itself, and one it does not know (3.19
# knows no AVX-512, for one) stops the program with SIGILL: that is no fault
# of the code, so it is reported as a skip that names the instruction's
# place, not as a failure. (Not quiet: only then does valgrind say that it
# met bytes it cannot decode, which tells them from a trap the code itself
# executes.) The build avoids such code where it can (tests/library/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${VALGRIND} --error-exitcode=1 --leak-check=full ${PROGRAM} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(rc EQUAL 0)
  return()
endif()
if(err MATCHES "unhandled instruction bytes" AND err MATCHES "Illegal opcode at address")
  string(REGEX MATCH "at 0x[0-9A-F]+: [^\n]+" where "${err}")
  execute_process(COMMAND ${VALGRIND} --version OUTPUT_VARIABLE version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  message("skipped: ${version} cannot decode an instruction of the code under test "
          "(${where}); memcheck needs a build without it")
  return()
endif()
message(FATAL_ERROR "memcheck failed (${rc})")
