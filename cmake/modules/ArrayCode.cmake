# The array code (src/arrays/ewmix_arrays.h): the properties over arrays of
# points, for the host modules this project builds. A static library of
# hidden symbols, ewmix_array_code, that such a module links; libewmix never
# holds it and still exports exactly its five routines.
#
# Its loops are compiled once per instruction set the library has a copy for
# (the baseline, and every level of cmake/modules/HwcapsCopies.cmake), each
# with the namespace ewmix renamed, so that no inline calculation compiled
# for one instruction set is merged with another's; the entry points run the
# highest copy the processor supports, chosen at the first call.
#
#   ewmix_array_code()   makes ewmix_array_code; call after the hwcaps copies.

function(ewmix_array_loops level)
  string(MAKE_C_IDENTIFIER ${level} id)
  ewmix_level_options(${level} options)
  set(name ewmix_array_loops_${id})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/src/arrays/array_loops.cpp
                             ${PROJECT_SOURCE_DIR}/src/arrays/array_kernels.cpp)
  ewmix_power_of_ten(${name} INTO)
  ewmix_library_code(${name})
  target_compile_definitions(${name} PRIVATE ewmix=ewmix_arrays_${id} EWMIX_ARRAY_SUFFIX=_${id})
  target_compile_options(${name} PRIVATE ${options})
  set_target_properties(${name} PROPERTIES EWMIX_POWER_OF_TEN_OPTIONS "${options_POWER_OF_TEN}")
endfunction()

function(ewmix_array_code)
  ewmix_array_loops(baseline)
  set(objects $<TARGET_OBJECTS:ewmix_array_loops_baseline>)
  set(copies)
  get_property(levels GLOBAL PROPERTY EWMIX_HWCAPS_LEVELS)
  foreach(level IN LISTS levels)
    string(MAKE_C_IDENTIFIER ${level} id)
    string(TOUPPER ${id} ID)
    ewmix_array_loops(${level})
    list(APPEND objects $<TARGET_OBJECTS:ewmix_array_loops_${id}>)
    list(APPEND copies EWMIX_ARRAYS_${ID})
  endforeach()
  add_library(ewmix_array_code STATIC ${PROJECT_SOURCE_DIR}/src/arrays/array_entry_points.cpp
                                      ${objects})
  ewmix_library_code(ewmix_array_code)
  target_compile_definitions(ewmix_array_code PRIVATE ${copies})
  # A host module's code includes the header, and the tests the copies'
  # declarations (array_copies.h), to run each copy on its own.
  target_include_directories(ewmix_array_code INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(ewmix_array_code INTERFACE ${copies})
  # The loops set errno, through libc.
  set_target_properties(ewmix_array_code PROPERTIES LINKER_LANGUAGE C)
endfunction()
