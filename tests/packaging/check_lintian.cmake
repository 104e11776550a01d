# Runs lintian over the Debian packages in PACKAGE_DIR and fails on any error
# or warning (overrides, each with its reason, are shown as such).
#   cmake -DLINTIAN=... -DPACKAGE_DIR=... -P check_lintian.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB debs ${PACKAGE_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected three packages in ${PACKAGE_DIR}: ${debs}")
endif()

# A build without scdoc (outside CI) has no manual pages: then lintian's
# complaint about ewmix-props' missing page is expected, and shown.
set(tolerated)
foreach(deb IN LISTS debs)
  if(deb MATCHES "/ewmix-tools_[^/]+\\.deb$")
    execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents)
    if(NOT contents MATCHES "/usr/share/man/man1/ewmix-props\\.1\\.gz")
      set(tolerated --suppress-tags no-manual-page)
      message(STATUS "ewmix-tools holds no man page (built without scdoc): no-manual-page tolerated")
    endif()
  endif()
endforeach()

# The verdict is read from the output: lintian's own exit status also counts
# the overridden tags that --show-overrides prints.
execute_process(
  COMMAND ${LINTIAN} --display-info --display-experimental --pedantic --show-overrides
          ${tolerated} ${debs}
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE rc)
message("${report}${errors}")
if(NOT rc MATCHES "^[0-9]+$" OR rc GREATER 2)
  message(FATAL_ERROR "lintian could not run (${rc})")
endif()
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]+" found "${report}")
if(found)
  list(LENGTH found count)
  message(FATAL_ERROR "lintian: ${count} errors or warnings")
endif()
