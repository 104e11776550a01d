# Run by CPack on the finished .deb files (CPACK_POST_BUILD_SCRIPTS), for
# two things CPack of CMake 3.25 cannot be told:
# - the Multi-Arch field (CPACK_EWMIX_MULTI_ARCH holds "package=value" pairs);
# - no maintainer scripts that call ldconfig: CPack writes them for any
#   library under /usr/lib, but the library package declares dpkg's ldconfig
#   trigger instead, as Debian's tools do, and the scripts would run it twice.
# Each package is unpacked with dpkg-deb, changed and packed again, owned by
# root as before.
find_program(DPKG_DEB dpkg-deb REQUIRED)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(name ${deb} NAME)
  string(REGEX REPLACE "_.*" "" package "${name}")
  set(value)
  foreach(pair IN LISTS CPACK_EWMIX_MULTI_ARCH)
    if(pair MATCHES "^${package}=(.+)$")
      set(value ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT value)
    message(FATAL_ERROR "no Multi-Arch value for ${package}")
  endif()

  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --raw-extract ${deb} failed")
  endif()
  file(READ ${tree}/DEBIAN/control control)
  if(control MATCHES "\nMulti-Arch:")
    message(FATAL_ERROR "${name} has a Multi-Arch field already")
  endif()
  string(REGEX REPLACE "(^|\n)(Architecture: [^\n]+\n)" "\\1\\2Multi-Arch: ${value}\n" control
         "${control}")
  if(NOT control MATCHES "\nMulti-Arch: ${value}\n")
    message(FATAL_ERROR "${name}: no Architecture field to put Multi-Arch after")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${control}")
  file(CHMOD ${tree}/DEBIAN/control PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  foreach(script postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(READ ${tree}/DEBIAN/${script} text)
      # Only CPack's own script, which does nothing else; any other stays.
      if(text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
        file(REMOVE ${tree}/DEBIAN/${script})
      else()
        message(FATAL_ERROR "${name}: a ${script} of unknown content:\n${text}")
      endif()
    endif()
  endforeach()
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build ${tree} ${deb}
                  OUTPUT_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --build ${deb} failed")
  endif()
  file(REMOVE_RECURSE ${tree})
  message(STATUS "${name}: Multi-Arch: ${value}")
endforeach()
