# The Debian packages, made by CPack from this build's install components:
#
#   runtime      -> libewmix1     the shared library (everything installed in
#                                 the component, so a second build of the
#                                 library installed there lands in it too)
#   development  -> libewmix-dev  header, libewmix.so, CMake package, ewmix.pc,
#                                 the Fortran interface source, ewmix(3)
#   tools        -> ewmix-tools   ewmix-props and ewmix-props(1), and the Calc
#                                 extension ewmix.oxt (using libewmix1)
#
# The build is configured for /usr by build_debian_packages.cmake.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "EWMIX_DEBIAN_PACKAGES needs CMAKE_INSTALL_PREFIX=/usr, "
                      "not ${CMAKE_INSTALL_PREFIX}")
endif()
# Installed in /usr/bin, ewmix-props finds the library in the loader's
# default path: a run path would only name that folder again (and Debian
# allows none into a system folder).
set_target_properties(ewmix-props PROPERTIES INSTALL_RPATH "")

set(debian_files ${CMAKE_CURRENT_LIST_DIR}/debian)
set(ewmix_debian_revision 1)
set(ewmix_debian_version ${PROJECT_VERSION}-${ewmix_debian_revision})

set(ewmix_packages_runtime libewmix1)
set(ewmix_packages_development libewmix-dev)
set(ewmix_packages_tools ewmix-tools)
if(NOT ewmix_packages_runtime STREQUAL "libewmix${PROJECT_VERSION_MAJOR}")
  message(FATAL_ERROR "the library package is named for the soname: "
                      "libewmix${PROJECT_VERSION_MAJOR}, not ${ewmix_packages_runtime}")
endif()

# The changelog's newest entry must be this version: a new version needs its
# entry written first.
file(STRINGS ${debian_files}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^ewmix \\(${ewmix_debian_version}\\) ")
  message(FATAL_ERROR "${debian_files}/changelog starts with '${changelog_top}', "
                      "not an entry for ewmix (${ewmix_debian_version})")
endif()
# Compressed as Debian's tools do (gzip -9n: no name or time stamp inside), so
# the package is the same from every build.
find_program(EWMIX_GZIP gzip REQUIRED)
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND ${EWMIX_GZIP} -9nc ${debian_files}/changelog
                OUTPUT_FILE ${changelog_gz} RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip of the Debian changelog failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_files}/changelog)

# Each package's copyright and changelog, where Debian policy puts them.
foreach(component runtime development tools)
  set(package ${ewmix_packages_${component}})
  install(FILES ${debian_files}/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    COMPONENT ${component})
  # Lintian overrides, each with its reason in the file.
  set(overrides ${debian_files}/lintian-overrides/${package})
  if(EXISTS ${overrides})
    install(FILES ${overrides}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
      COMPONENT ${component})
  endif()
endforeach()

# The symbols file: each exported routine with the version that introduced
# it, from which dpkg-shlibdeps gives a host built against this package a
# dependency on the oldest libewmix1 that has every routine it calls.
configure_file(${debian_files}/symbols.in ${PROJECT_BINARY_DIR}/debian/symbols @ONLY)
# The shlibs file, for tools that read no symbols file.
configure_file(${debian_files}/shlibs.in ${PROJECT_BINARY_DIR}/debian/shlibs @ONLY)
# The library's loader cache is refreshed by dpkg's ldconfig trigger.
configure_file(${debian_files}/triggers ${PROJECT_BINARY_DIR}/debian/triggers COPYONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ewmix)
set(CPACK_PACKAGE_VENDOR "the ewmix authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(EWMIX_PACKAGE_MAINTAINER "the ewmix authors <ewmix@users.invalid>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EWMIX_PACKAGE_MAINTAINER}")
# Each package has a summary of its own (below): none common to all, which
# CPack would put before each.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ewmix_debian_revision})
set(CPACK_DEBIAN_PACKAGE_SOURCE ewmix)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)
# Dependencies on the system's libraries from dpkg-shlibdeps, on one another
# exactly by version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${ewmix_packages_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_BINARY_DIR}/debian/symbols ${PROJECT_BINARY_DIR}/debian/shlibs
  ${PROJECT_BINARY_DIR}/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"properties of liquid ethanol-water mixtures (shared library)
ewmix gives the component molar masses, the mean molar mass, the mass
density, the molar enthalpy and the dynamic viscosity of a liquid
ethanol-water mixture through five C routines that a host program loads by
name. Every result is defined operation by operation in IEEE-754 binary64,
so it is the same bit for bit on every machine.
.
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${ewmix_packages_development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${ewmix_packages_runtime} (= ${ewmix_debian_version})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"properties of liquid ethanol-water mixtures (development files)
ewmix gives the component molar masses, the mean molar mass, the mass
density, the molar enthalpy and the dynamic viscosity of a liquid
ethanol-water mixture through five C routines that a host program loads by
name.
.
This package holds what a host is built with: the C header, the Fortran
interface module's source, the CMake package (find_package(ewmix)) and the
pkg-config file.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${ewmix_packages_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${ewmix_packages_runtime} (= ${ewmix_debian_version})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
"properties of liquid ethanol-water mixtures (command-line tool)
ewmix gives the component molar masses, the mean molar mass, the mass
density, the molar enthalpy and the dynamic viscosity of a liquid
ethanol-water mixture.
.
This package holds ewmix-props, which prints those properties for one
state or over a grid of temperatures and compositions, as a table or as
CSV, and ewmix.oxt, an extension for LibreOffice Calc with worksheet
functions for them (added with unopkg or the Extension Manager).")

# CPack of CMake 3.25 writes no Multi-Arch field: a script run on each
# finished package adds it (the library and its development files may be
# installed for several architectures at once; the tool serves any).
set(CPACK_EWMIX_MULTI_ARCH
  "${ewmix_packages_runtime}=same;${ewmix_packages_development}=same;${ewmix_packages_tools}=foreign")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_finish_packages.cmake)

include(CPack)
