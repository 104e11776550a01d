# What to do when this machine lacks a tool or a library that a build or a
# test needs. The test command promises a visible skip on a developer's
# machine and a failure in CI (the environment variable CI set), where the
# full set of dependencies must be installed:
#
#   ewmix_missing(why)
#     in CI the configure fails with WHY; elsewhere a warning says it
#   ewmix_skipped_test(name why [properties...])
#     a test NAME that only says why it did not run (exit 77, a skip); further
#     arguments are test properties (LABELS ...)
#   ewmix_missing_test(name why [properties...])
#     both: in CI the failure, elsewhere the warning and the skipped test
function(ewmix_missing why)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "CI: ${why}")
  endif()
  message(WARNING "Left out here: ${why}")
endfunction()

function(ewmix_skipped_test name why)
  add_test(NAME ${name} COMMAND sh -c "echo \"$1\"; exit 77" sh "skipped: ${why}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 ${ARGN})
endfunction()

function(ewmix_missing_test name why)
  ewmix_missing("${why}")
  ewmix_skipped_test(${name} "${why}" ${ARGN})
endfunction()
