# Installing ewmix so that other projects can take it in: the shared library
# with its VERSION/SOVERSION links, the C header, the Fortran interface, a
# CMake package (find_package(ewmix) -> ewmix::ewmix), a pkg-config file and
# the demo host. Every destination comes from GNUInstallDirs, so a prefix of
# /usr on Debian puts the library under lib/<multiarch>.
include(CMakePackageConfigHelpers)

set(EWMIX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ewmix
    CACHE STRING "Where the CMake package files are installed, relative to the prefix")
set(EWMIX_INSTALL_PYTHONDIR ${CMAKE_INSTALL_LIBDIR}/ewmix/python
    CACHE STRING "Where the Python package is installed, relative to the prefix")

# Only the shared library is exported: the object library it is made of is
# an internal step of this build and never appears in the package.
install(TARGETS ewmix EXPORT ewmix-targets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
          NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The copies for higher x86-64 levels (cmake/modules/HwcapsCopies.cmake), with
# the same soname, in the folders glibc's loader searches first on a
# processor that has them. Only the runtime files: a program links against
# the baseline copy's namelink.
get_property(ewmix_hwcaps_levels GLOBAL PROPERTY EWMIX_HWCAPS_LEVELS)
foreach(level IN LISTS ewmix_hwcaps_levels)
  string(MAKE_C_IDENTIFIER ${level} id)
  install(TARGETS ewmix_${id}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/glibc-hwcaps/${level} COMPONENT runtime
            NAMELINK_SKIP)
endforeach()
install(FILES include/ewmix.h hosts/fortran/ewmix.f90
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

install(EXPORT ewmix-targets
  NAMESPACE ewmix::
  FILE ewmix-targets.cmake
  DESTINATION ${EWMIX_INSTALL_CMAKEDIR}
  COMPONENT development)
configure_package_config_file(cmake/package/ewmix-config.cmake.in
  ${PROJECT_BINARY_DIR}/package/ewmix-config.cmake
  INSTALL_DESTINATION ${EWMIX_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
# Results are part of the interface: a new major version may change them,
# a minor one only adds.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ewmix-config-version.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/package/ewmix-config.cmake
    ${PROJECT_BINARY_DIR}/package/ewmix-config-version.cmake
  DESTINATION ${EWMIX_INSTALL_CMAKEDIR}
  COMPONENT development)

# The pkg-config file finds its prefix from its own place (${pcfiledir}), so
# the tree can be installed under any --prefix and moved afterwards.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# A system package (the Debian packages) names its prefix plainly, as the
# system's other .pc files do, so pkg-config can drop the default folders.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}"
   OR EWMIX_DEBIAN_PACKAGES)
  set(EWMIX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_to_prefix /prefix/${pc_dir} /prefix)
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(EWMIX_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(EWMIX_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(EWMIX_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/package/ewmix.pc.in ${PROJECT_BINARY_DIR}/package/ewmix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ewmix.pc
  DESTINATION ${pc_dir} COMPONENT development)

# The Python package (standard library only): it finds the library three
# folders up, in the library folder that holds the package's folder.
install(DIRECTORY hosts/python/ewmix
  DESTINATION ${EWMIX_INSTALL_PYTHONDIR}
  COMPONENT python
  FILES_MATCHING PATTERN "*.py"
  PATTERN "__pycache__" EXCLUDE)
# The input rules it shares with ewmix-props, and the published
# measurements its charts draw, beside its modules; the mark of a typed
# package.
install(FILES data/input-rules.json data/measurements.csv hosts/python/ewmix/py.typed
  DESTINATION ${EWMIX_INSTALL_PYTHONDIR}/ewmix
  COMPONENT python)
# The accuracy notes its warnings point to.
install(FILES docs/accuracy.md
  DESTINATION ${EWMIX_INSTALL_PYTHONDIR}/ewmix
  COMPONENT python)
# Its __version__, the project's.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/python-package/_version.py
  CONTENT "\"\"\"The package's version, written by the build from the project's.\"\"\"\n\nVERSION = \"${PROJECT_VERSION}\"\n")
install(FILES ${PROJECT_BINARY_DIR}/python-package/_version.py
  DESTINATION ${EWMIX_INSTALL_PYTHONDIR}/ewmix
  COMPONENT python)
