# ewmix.wasm, the module a JavaScript host loads: the library's objects, the
# calls of hosts/js/wasm_calls.c, the array loop of hosts/js/wasm_points.cpp
# with the array kernels it calls (src/arrays/, compiled as the library's code
# is), and emscripten's C library for malloc, free and errno. It imports
# nothing and exports the five routines under their own names, `memory`, `malloc` and `free` (for a host that fills its own
# vectors), `__errno_location` (the address of errno, which the viscosity may
# set), the calls of hosts/js/wasm_calls.c, and the input rules' test over
# an array call's points (hosts/js/rule_points.c). The memory is fixed at 16 MiB
# and never grows, so a view of it stays valid; nothing is exported to grow it.
#
#   EWMIX_WASM_MODULE    the module's path in the build tree
set(EWMIX_WASM_EXPORTS
  SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULMOLWTS SU55IF_PULVISC
  malloc free __errno_location)
list(TRANSFORM EWMIX_WASM_EXPORTS PREPEND _ OUTPUT_VARIABLE ewmix_wasm_export_list)
list(JOIN ewmix_wasm_export_list "," ewmix_wasm_export_list)

add_executable(ewmix_wasm ${PROJECT_SOURCE_DIR}/hosts/js/wasm_calls.c
               ${PROJECT_SOURCE_DIR}/hosts/js/rule_points.c
               ${PROJECT_SOURCE_DIR}/hosts/js/wasm_points.cpp
               ${PROJECT_SOURCE_DIR}/src/arrays/array_kernels.cpp $<TARGET_OBJECTS:ewmix_objects>)
target_link_libraries(ewmix_wasm PRIVATE ewmix_point_layout)
ewmix_library_code(ewmix_wasm)
set_target_properties(ewmix_wasm PROPERTIES OUTPUT_NAME ewmix SUFFIX .wasm LINKER_LANGUAGE C)
target_link_options(ewmix_wasm PRIVATE
  # A library module (no main), on its own: no JavaScript glue.
  --no-entry -sSTANDALONE_WASM
  "-sEXPORTED_FUNCTIONS=${ewmix_wasm_export_list}"
  -sALLOW_MEMORY_GROWTH=0 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=64KB
  -sFILESYSTEM=0)
set(EWMIX_WASM_MODULE $<TARGET_FILE:ewmix_wasm>)
