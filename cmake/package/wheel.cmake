# The Python wheel: the package's files as the python component installs
# them (with any compiled extension module beside them), plus the shared
# library, which the package's loader finds beside itself. Built offline by
# Debian's python3-build, setuptools and wheel, with no build isolation.
find_program(EWMIX_WHEEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(EWMIX_WHEEL_COMMAND
  ${CMAKE_COMMAND}
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DPYTHON=${EWMIX_WHEEL_PYTHON}
    -DVERSION=${PROJECT_VERSION}
    -DSUMMARY=${PROJECT_DESCRIPTION}
    -DPYTHONDIR=${EWMIX_INSTALL_PYTHONDIR}
    -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
    -DLIBRARY_FILE=libewmix.so.${PROJECT_VERSION_MAJOR}
    -DPROJECT_FILES=${CMAKE_CURRENT_LIST_DIR}/wheel
    -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
    -DREADME=${PROJECT_SOURCE_DIR}/README.md)
set(EWMIX_WHEEL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build_wheel.cmake)
add_custom_target(wheel
  COMMAND ${EWMIX_WHEEL_COMMAND} -DSTAGING=${PROJECT_BINARY_DIR}/wheel-staging
          -DOUTPUT_DIR=${EWMIX_PACKAGE_DIR} -P ${EWMIX_WHEEL_SCRIPT}
  COMMENT "Python wheel into ${EWMIX_PACKAGE_DIR}"
  VERBATIM)
add_dependencies(wheel ewmix)

# A target that builds something the python component installs (a compiled
# extension module) is named in the global property EWMIX_PYTHON_TARGETS;
# the wheel depends on each, wherever in the tree it is defined.
function(ewmix_wheel_dependencies)
  get_property(targets GLOBAL PROPERTY EWMIX_PYTHON_TARGETS)
  if(targets)
    add_dependencies(wheel ${targets})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ewmix_wheel_dependencies)
