# Checks the built shared library as the dynamic loader sees it:
#   cmake -DLIBRARY=<path> -DNM=<nm> -DREADELF=<readelf> [-DEXPORTS=a;b -DMODULE=ON]
#         -P check_library_surface.cmake
# - the dynamic symbol table defines exactly the five routines (or EXPORTS);
# - it needs nothing at run time beyond the C and math libraries;
# - it has no init or fini code of any kind, so loading runs nothing of ours;
# - it has a soname with the major version (a MODULE, loaded by its path
#   only, has none).
# The same checks serve the other native files hosts load beside it.
if(DEFINED EXPORTS)
  set(expected ${EXPORTS})
  list(SORT expected)
else()
  set(expected SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULMOLWTS SU55IF_PULVISC)
endif()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" lines "${symbols}")
set(defined)
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  list(APPEND defined ${name})
endforeach()
list(SORT defined)
if(NOT defined STREQUAL expected)
  message(FATAL_ERROR "exported symbols are [${defined}], expected [${expected}]")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(NOT entry MATCHES "\\[(libc\\.so\\.6|libm\\.so\\.6)\\]")
    message(FATAL_ERROR "the library needs more than libc and libm: ${entry}")
  endif()
endforeach()
foreach(tag INIT FINI INIT_ARRAY FINI_ARRAY PREINIT_ARRAY TEXTREL)
  if(dynamic MATCHES "\\(${tag}\\)")
    message(FATAL_ERROR "the library has a ${tag} entry: code would run at load or unload")
  endif()
endforeach()
if(NOT MODULE AND NOT dynamic MATCHES "Library soname: \\[libewmix\\.so\\.[0-9]+\\]")
  message(FATAL_ERROR "no versioned soname")
endif()
message(STATUS "exports: ${defined}; needs: ${needed}")
