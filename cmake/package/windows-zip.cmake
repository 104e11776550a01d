# The Windows release zip, from a MinGW build:
#   ewmix-<version>-win64.zip (win32 for a 32-bit target), holding
#     bin/ewmix.dll
#     lib/libewmix.dll.a   the import library for MinGW
#     lib/ewmix.lib        the import library for Microsoft's linker
#     lib/ewmix.def        the export table both are made from
#     include/ewmix.h, include/ewmix.f90
#     lib/cmake/ewmix/, lib/pkgconfig/ewmix.pc (for MinGW hosts)
#     share/man/man3/ewmix.3 (when the build has the manual pages)
#     README.md (for Windows: how to link and run, from docs/windows.md), LICENSE
# that is, the runtime and development components.
if(NOT MINGW)
  return()
endif()

# ewmix.lib from the module-definition file, by the toolchain's dlltool:
# the same routines and ordinals as the DLL's own export table.
if(CMAKE_DLLTOOL)
  set(EWMIX_DLLTOOL ${CMAKE_DLLTOOL})
else()
  get_filename_component(compiler_name ${CMAKE_C_COMPILER} NAME)
  string(REGEX REPLACE "gcc.*$" "" toolchain_prefix "${compiler_name}")
  find_program(EWMIX_DLLTOOL ${toolchain_prefix}dlltool REQUIRED)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(dlltool_machine i386:x86-64)
  set(ewmix_zip_platform win64)
else()
  set(dlltool_machine i386)
  set(ewmix_zip_platform win32)
endif()
set(ewmix_def ${PROJECT_SOURCE_DIR}/src/boundary/ewmix.def)
set(ewmix_msvc_import_library ${PROJECT_BINARY_DIR}/ewmix.lib)
# Written by its bare name in the build folder: dlltool names symbols of the
# archive after the output path, which must hold nothing of this machine.
add_custom_command(OUTPUT ${ewmix_msvc_import_library}
  COMMAND ${EWMIX_DLLTOOL} --machine ${dlltool_machine} --input-def ${ewmix_def}
          --dllname ewmix.dll --output-lib ewmix.lib
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS ${ewmix_def}
  COMMENT "Import library ewmix.lib for Microsoft's linker"
  VERBATIM)
add_custom_target(ewmix_msvc_import_library ALL DEPENDS ${ewmix_msvc_import_library})

install(FILES ${ewmix_msvc_import_library} ${ewmix_def}
  DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The zip's README: what it holds and how a host links and runs, the section
# of docs/windows.md between its zip-readme markers (the test of the zip
# builds that section's examples).
file(READ ${PROJECT_SOURCE_DIR}/docs/windows.md ewmix_windows_page)
string(REGEX MATCH "<!-- zip-readme: begin -->\n(.*)<!-- zip-readme: end -->" ewmix_found
       "${ewmix_windows_page}")
if(NOT ewmix_found)
  message(FATAL_ERROR "docs/windows.md has no zip-readme section")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/windows.md)
file(WRITE ${PROJECT_BINARY_DIR}/package/README.md
  "# ewmix ${PROJECT_VERSION} for Windows\n\n"
  "Properties of a liquid ethanol-water mixture: five routines in a DLL, the same bits as\n"
  "on every other platform. The interface, the manual page and the full documentation are\n"
  "in the source tree's README.md and docs/.\n\n"
  "${CMAKE_MATCH_1}")
install(FILES ${PROJECT_BINARY_DIR}/package/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION . COMPONENT runtime)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ewmix)
set(CPACK_PACKAGE_VENDOR "the ewmix authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(EWMIX_ZIP_NAME ewmix-${PROJECT_VERSION}-${ewmix_zip_platform})
set(CPACK_PACKAGE_FILE_NAME ${EWMIX_ZIP_NAME})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${EWMIX_PACKAGE_DIR})
# One archive of the two components, in a folder of the archive's name.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
