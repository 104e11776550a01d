# Makes the release zip with this build's CPack configuration, unpacks it,
# checks what it holds, and builds two small hosts from it alone: one by the
# MinGW compiler through lib/ewmix.lib, and (where Clang and lld-link are at
# hand) one linked in Microsoft's manner, with no C runtime, through the same
# file. Both run under Wine against the zip's bin/ewmix.dll.
#   cmake -DCPACK=... -DCPACK_CONFIG=... -DWORK_DIR=... -DZIP_NAME=... -DBITS=64|32
#         -DCC=... -DNM=... -DOBJDUMP=... -DWINE=... -DHOST_SOURCE=...
#         [-DCLANG=... -DLLD_LINK=... -DMSVC_HOST_SOURCE=...] -P check_windows_zip.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out
                  WORKING_DIRECTORY ${WORK_DIR})
  string(REPLACE ";" " " command "${ARGN}")
  message(STATUS "$ ${command}\n${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${command}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
run(${CPACK} --config ${CPACK_CONFIG} -B ${WORK_DIR}/cpack)
set(zip ${WORK_DIR}/cpack/${ZIP_NAME}.zip)
if(NOT EXISTS ${zip})
  message(FATAL_ERROR "CPack wrote no ${ZIP_NAME}.zip")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK_DIR}/unpacked
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()
set(top ${WORK_DIR}/unpacked/${ZIP_NAME})
file(GLOB_RECURSE listing RELATIVE ${top} ${top}/*)
list(SORT listing)
list(JOIN listing "\n  " shown)
message(STATUS "${ZIP_NAME}.zip:\n  ${shown}")

set(missing)
foreach(file bin/ewmix.dll lib/libewmix.dll.a lib/ewmix.lib lib/ewmix.def include/ewmix.h
             include/ewmix.f90 README.md LICENSE)
  if(NOT EXISTS ${top}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the zip lacks ${missing}")
endif()
# The library and its files only: no test or demo program.
list(FILTER listing INCLUDE REGEX "\\.exe$")
if(listing)
  message(FATAL_ERROR "the zip holds programs: ${listing}")
endif()

# An import library of the five routines for ewmix.dll; on 32-bit x86 the C
# names carry the leading underscore of the cdecl convention.
if(BITS EQUAL 32)
  set(decoration _)
else()
  set(decoration)
endif()
run(${NM} ${top}/lib/ewmix.lib)
foreach(routine SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULMOLWTS SU55IF_PULVISC)
  if(NOT output MATCHES " I __imp_${decoration}${routine}\n")
    message(FATAL_ERROR "lib/ewmix.lib does not import ${decoration}${routine}")
  endif()
endforeach()

function(run_host exe)
  file(COPY ${top}/bin/ewmix.dll DESTINATION ${WORK_DIR})
  run(${OBJDUMP} -p ${exe})
  if(NOT output MATCHES "DLL Name: ewmix\\.dll")
    message(FATAL_ERROR "${exe} does not import ewmix.dll")
  endif()
  run(${WINE} ${exe})
endfunction()

# The MinGW compiler, given nothing but the zip's header and ewmix.lib.
run(${CC} -std=c99 -I ${top}/include -o ${WORK_DIR}/mingw_host.exe ${HOST_SOURCE}
    ${top}/lib/ewmix.lib)
run_host(${WORK_DIR}/mingw_host.exe)

if(CLANG AND LLD_LINK)
  if(BITS EQUAL 32)
    set(clang_target i686-pc-windows-msvc)
    # dlltool's import objects carry no safe-exception-handler marking,
    # which lld-link (unlike Microsoft's linker by default) demands on x86.
    set(link_machine /machine:x86 /safeseh:no)
  else()
    set(clang_target x86_64-pc-windows-msvc)
    set(link_machine /machine:x64)
  endif()
  run(${CLANG} --target=${clang_target} -ffreestanding -O1 -msse2 -I ${top}/include
      -c ${MSVC_HOST_SOURCE} -o ${WORK_DIR}/msvc_host.obj)
  run(${LLD_LINK} ${link_machine} /entry:start /subsystem:console /nodefaultlib
      /out:${WORK_DIR}/msvc_host.exe ${WORK_DIR}/msvc_host.obj ${top}/lib/ewmix.lib)
  run_host(${WORK_DIR}/msvc_host.exe)
else()
  message(STATUS "no clang or lld-link: the host linked in Microsoft's manner is not built")
endif()
