# For scripts run with `cmake -P`: runs one command and stops the script,
# naming the command, when it fails.
#   ewmix_run_checked([WORKING_DIRECTORY dir] [OUTPUT_VARIABLE var] [ECHO]
#                     command args...)
# OUTPUT_VARIABLE keeps what the command printed on its standard output, as
# it printed it; a failure then shows it and the standard error.
# ECHO prints the command and what it printed, for a test's log.
function(ewmix_run_checked)
  cmake_parse_arguments(R "ECHO" "WORKING_DIRECTORY;OUTPUT_VARIABLE" "" ${ARGN})
  set(options)
  if(R_WORKING_DIRECTORY)
    list(APPEND options WORKING_DIRECTORY ${R_WORKING_DIRECTORY})
  endif()
  if(R_OUTPUT_VARIABLE OR R_ECHO)
    list(APPEND options OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  execute_process(COMMAND ${R_UNPARSED_ARGUMENTS} RESULT_VARIABLE result ${options})
  string(REPLACE ";" " " command "${R_UNPARSED_ARGUMENTS}")
  if(R_ECHO)
    message(STATUS "$ ${command}\n${out}\n${err}")
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}\n${err}")
  endif()
  if(R_OUTPUT_VARIABLE)
    set(${R_OUTPUT_VARIABLE} "${out}" PARENT_SCOPE)
  endif()
endfunction()
