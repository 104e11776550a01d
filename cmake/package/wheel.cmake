# The Python wheel: the package's files as the python component installs
# them (the modules, the input rules, the accuracy notes, the array loops),
# and the library, which the package finds beside itself. Built offline by
# Debian's python3-build, setuptools and wheel from the project's own
# pyproject.toml and setup.py, with no build isolation. One wheel per
# platform: py3-none-manylinux_<glibc>_x86_64 (the oldest policy its ELF
# files keep, as cmake/package/wheel/manylinux.py finds), win_amd64, win32.
find_program(EWMIX_WHEEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH
             NO_CMAKE_FIND_ROOT_PATH)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ewmix_wheel_platform win_amd64)
  else()
    set(ewmix_wheel_platform win32)
  endif()
  set(ewmix_wheel_library_name ewmix.dll)
else()
  set(ewmix_wheel_platform manylinux)
  set(ewmix_wheel_library_name libewmix.so.${PROJECT_VERSION_MAJOR})
endif()
# The library and its copies for higher x86-64 levels straight from the
# build, stripped as the install strips them: the runtime component holds
# more than the wheel needs (the spreadsheets' files, which the wheel target
# does not build).
set(ewmix_wheel_v3)
if(NOT WIN32)
  get_property(ewmix_wheel_levels GLOBAL PROPERTY EWMIX_HWCAPS_LEVELS)
  set(ewmix_wheel_copies)
  foreach(level IN LISTS ewmix_wheel_levels)
    string(MAKE_C_IDENTIFIER ${level} id)
    list(APPEND ewmix_wheel_copies "${level}=$<TARGET_FILE:ewmix_${id}>")
  endforeach()
  if(ewmix_wheel_copies)
    string(REPLACE ";" "|" ewmix_wheel_copies "${ewmix_wheel_copies}")
    set(ewmix_wheel_v3 "-DHWCAPS_LIBRARIES=${ewmix_wheel_copies}")
  endif()
endif()
set(EWMIX_WHEEL_COMMAND
  ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DPYTHON=${EWMIX_WHEEL_PYTHON}
    -DVERSION=${PROJECT_VERSION}
    -DPYTHONDIR=${EWMIX_INSTALL_PYTHONDIR}
    -DLIBRARY=$<TARGET_FILE:ewmix>
    -DLIBRARY_NAME=${ewmix_wheel_library_name}
    ${ewmix_wheel_v3}
    -DSTRIP=${CMAKE_STRIP}
    -DPLATFORM=${ewmix_wheel_platform})
set(EWMIX_WHEEL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_wheel.cmake)
add_custom_target(wheel
  COMMAND ${EWMIX_WHEEL_COMMAND} -DSTAGING=${PROJECT_BINARY_DIR}/wheel-staging
          -DOUTPUT_DIR=${EWMIX_PACKAGE_DIR} -P ${EWMIX_WHEEL_SCRIPT}
  COMMENT "Python wheel into ${EWMIX_PACKAGE_DIR}"
  VERBATIM)
add_dependencies(wheel ewmix)
if(ewmix_wheel_v3)
  add_dependencies(wheel ewmix_x86_64_v3)
endif()

# A target that builds something the python component installs (the array
# loops) is named in the global property EWMIX_PYTHON_TARGETS; the wheel
# depends on each, wherever in the tree it is defined.
function(ewmix_wheel_dependencies)
  get_property(targets GLOBAL PROPERTY EWMIX_PYTHON_TARGETS)
  if(targets)
    add_dependencies(wheel ${targets})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ewmix_wheel_dependencies)
