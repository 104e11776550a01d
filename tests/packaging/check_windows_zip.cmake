# Makes the release zip with this build's CPack configuration, unpacks it,
# checks what it holds (the Calc extension with the zip's own DLL inside), and builds two small hosts from it alone: one by the
# MinGW compiler through lib/ewmix.lib, and (where Clang and lld-link are at
# hand) one linked in Microsoft's manner, with no C runtime, through the same
# file. Both run under Wine against the zip's bin/ewmix.dll.
#   cmake -DCPACK=... -DCPACK_CONFIG=... -DWORK_DIR=... -DZIP_NAME=... -DBITS=64|32
#         -DCC=... -DNM=... -DOBJDUMP=... -DWINE=... -DHOST_SOURCE=...
#         [-DCLANG=... -DCLANG_CL=... -DLLD_LINK=... -DMSVC_HOST_SOURCE=...]
#         -P check_windows_zip.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake)
# Every command runs in WORK_DIR; its output goes to the log and is kept in
# `output`.
set(logged ECHO OUTPUT_VARIABLE output WORKING_DIRECTORY ${WORK_DIR})

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked ${WORK_DIR}/readme ${WORK_DIR}/msvc-consumer)
ewmix_run_checked(${logged} ${CPACK} --config ${CPACK_CONFIG} -B ${WORK_DIR}/cpack)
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
             include/ewmix.f90 README.md LICENSE spreadsheets/ewmix.bas spreadsheets/ewmix.oxt)
  if(NOT EXISTS ${top}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the zip lacks ${missing}")
endif()
# The Calc extension carries this zip's DLL, where its library.py looks for
# it on Windows of the same bitness.
if(BITS EQUAL 32)
  set(oxt_machine x86)
else()
  set(oxt_machine x86_64)
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/oxt)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${top}/spreadsheets/ewmix.oxt
                WORKING_DIRECTORY ${WORK_DIR}/oxt RESULT_VARIABLE rc)
foreach(file META-INF/manifest.xml description.xml ewmix.rdb ewmix_calc.py CalcAddIns.xcu
             pythonpath/ewmix_sheet/functions.py pythonpath/ewmix_sheet/input-rules.json
             lib/windows-${oxt_machine}/ewmix.dll
             lib/windows-${oxt_machine}/ewmix_calc_arrays.dll)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/oxt/${file})
    message(FATAL_ERROR "spreadsheets/ewmix.oxt lacks ${file}")
  endif()
endforeach()
# The same code and exports as bin/ewmix.dll (each strip writes its own
# time stamp into the header, so the files differ there).
function(code_of dll out)
  execute_process(COMMAND ${OBJDUMP} -d -p ${dll} WORKING_DIRECTORY ${WORK_DIR}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${dll}")
  endif()
  string(REGEX REPLACE "^[^\n]*\n" "" dump "${dump}")
  string(REGEX REPLACE "\n(Time/Date|CheckSum)[^\n]*" "" dump "${dump}")
  set(${out} "${dump}" PARENT_SCOPE)
endfunction()
code_of(oxt/lib/windows-${oxt_machine}/ewmix.dll oxt_dump)
code_of(unpacked/${ZIP_NAME}/bin/ewmix.dll zip_dump)
if(NOT oxt_dump STREQUAL zip_dump)
  message(FATAL_ERROR "the ewmix.dll in spreadsheets/ewmix.oxt is not the zip's bin/ewmix.dll")
endif()

# The extension's array module exports its one entry point, and takes only
# the system's DLL and the universal C runtime.
ewmix_run_checked(${logged} ${OBJDUMP} -p oxt/lib/windows-${oxt_machine}/ewmix_calc_arrays.dll)
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" exports "${output}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_@]+" names "${exports}")
string(REGEX REPLACE "\\[ *[0-9]+\\] " "" names "${names}")
if(NOT names STREQUAL "ewmix_calc_table")
  message(FATAL_ERROR "the .oxt's ewmix_calc_arrays.dll exports ${names}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${output}")
foreach(import IN LISTS imports)
  if(NOT import MATCHES "^DLL Name: (KERNEL32\\.dll|api-ms-win-crt-[a-z0-9-]+\\.dll)$")
    message(FATAL_ERROR "the .oxt's ewmix_calc_arrays.dll imports more: ${import}")
  endif()
endforeach()

# 32-bit Office's stdcall entries, under their plain names and nothing else.
if(BITS EQUAL 32)
  if(NOT EXISTS ${top}/bin/ewmix_vba32.dll)
    message(FATAL_ERROR "the win32 zip lacks bin/ewmix_vba32.dll")
  endif()
  ewmix_run_checked(${logged} ${OBJDUMP} -p ${top}/bin/ewmix_vba32.dll)
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" exports "${output}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z0-9_@]+" names "${exports}")
  string(REGEX REPLACE "\\[ *[0-9]+\\] " "" names "${names}")
  if(NOT names STREQUAL
     "EwmixVbaDensity;EwmixVbaEnthalpy;EwmixVbaMeanMolarMass;EwmixVbaMolarMass;EwmixVbaViscosity")
    message(FATAL_ERROR "bin/ewmix_vba32.dll exports ${names}")
  endif()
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
ewmix_run_checked(${logged} ${NM} ${top}/lib/ewmix.lib)
foreach(routine SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULMOLWTS SU55IF_PULVISC)
  if(NOT output MATCHES " I __imp_${decoration}${routine}\n")
    message(FATAL_ERROR "lib/ewmix.lib does not import ${decoration}${routine}")
  endif()
endforeach()

function(run_host exe)
  file(COPY ${top}/bin/ewmix.dll DESTINATION ${WORK_DIR})
  ewmix_run_checked(${logged} ${OBJDUMP} -p ${exe})
  if(NOT output MATCHES "DLL Name: ewmix\\.dll")
    message(FATAL_ERROR "${exe} does not import ewmix.dll")
  endif()
  ewmix_run_checked(${logged} ${WINE} ${exe})
endfunction()

# The README's host.c, built as its examples build it, each run under Wine
# with the zip's DLL beside it: MinGW through libewmix.dll.a and through
# ewmix.lib; and (64-bit, where clang-cl and lld-link are at hand) clang-cl
# and lld-link through ewmix.lib. Debian has no MSVC C runtime or Windows
# SDK, so that build takes MinGW's headers and C runtime in their place.
file(READ ${top}/README.md readme)
string(REGEX MATCH "```c\n([^`]*)```" found "${readme}")
if(NOT found)
  message(FATAL_ERROR "the zip's README has no host.c")
endif()
file(WRITE ${WORK_DIR}/readme/host.c "${CMAKE_MATCH_1}")
function(run_readme_host exe)
  file(COPY ${top}/bin/ewmix.dll DESTINATION ${WORK_DIR}/readme)
  ewmix_run_checked(${logged} ${WINE} ${exe})
  string(STRIP "${output}" printed)
  if(NOT printed STREQUAL "1.2111829277659054 kJ/mol")
    message(FATAL_ERROR "${exe} printed '${printed}', not the README's value")
  endif()
endfunction()
foreach(import_library libewmix.dll.a ewmix.lib)
  ewmix_run_checked(${logged} ${CC} -I ${top}/include ${WORK_DIR}/readme/host.c
                    ${top}/lib/${import_library} -o ${WORK_DIR}/readme/host-${import_library}.exe)
  run_readme_host(${WORK_DIR}/readme/host-${import_library}.exe)
endforeach()
if(CLANG_CL AND LLD_LINK AND BITS EQUAL 64)
  execute_process(COMMAND ${CC} -print-file-name=crt2.o OUTPUT_VARIABLE crt2
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CC} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(crt_dir ${crt2} DIRECTORY)
  set(out ${WORK_DIR}/readme)
  ewmix_run_checked(${logged} ${CLANG_CL} --target=x86_64-pc-windows-msvc /GS- /c
                    /I ${top}/include -imsvc ${crt_dir}/../include /Fo${out}/host.obj
                    -- ${out}/host.c)
  # Paths start with a slash, which clang-cl reads as an option (/w...): the
  # sources come after "--".
  # MSVC's runtime defines _fltused, the mark of a program with floating point.
  file(WRITE ${out}/fltused.c "int _fltused = 0;\n")
  ewmix_run_checked(${logged} ${CLANG_CL} --target=x86_64-pc-windows-msvc /c
                    /Fo${out}/fltused.obj -- ${out}/fltused.c)
  ewmix_run_checked(${logged} ${LLD_LINK} /nodefaultlib /machine:x64 /subsystem:console
                    /entry:mainCRTStartup /alternatename:__image_base__=__ImageBase
                    /out:${out}/host-clang-cl.exe ${out}/host.obj ${out}/fltused.obj
                    ${top}/lib/ewmix.lib ${crt2} ${crt_dir}/libmingw32.a ${crt_dir}/libmingwex.a
                    ${crt_dir}/libmsvcrt.a ${crt_dir}/libkernel32.a ${libgcc})
  run_readme_host(${out}/host-clang-cl.exe)
else()
  message(STATUS "the README's host.c is not built with clang-cl (64-bit zips, clang-cl and lld-link only)")
endif()

# The zip's CMake package, as an MSVC-style consumer reads it: ewmix.lib.
file(WRITE ${WORK_DIR}/msvc-consumer/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(consumer NONE)
# What CMake sets for MSVC and clang-cl; no compiler is needed to read the package.
set(WIN32 1)
set(MSVC 1)
find_package(ewmix REQUIRED NO_DEFAULT_PATH PATHS ${ZIP_TOP})
get_target_property(configurations ewmix::ewmix IMPORTED_CONFIGURATIONS)
foreach(configuration IN LISTS configurations)
  get_target_property(implib ewmix::ewmix IMPORTED_IMPLIB_${configuration})
  message(STATUS "ewmix import library (${configuration}): ${implib}")
  if(NOT implib MATCHES "/lib/ewmix\.lib$")
    message(FATAL_ERROR "an MSVC-style consumer is given ${implib}")
  endif()
endforeach()
]=])
ewmix_run_checked(${logged} ${CMAKE_COMMAND} -S ${WORK_DIR}/msvc-consumer
                  -B ${WORK_DIR}/msvc-consumer/build -DZIP_TOP=${top})

# The MinGW compiler, given nothing but the zip's header and ewmix.lib.
ewmix_run_checked(${logged} ${CC} -std=c99 -I ${top}/include -o ${WORK_DIR}/mingw_host.exe
                  ${HOST_SOURCE} ${top}/lib/ewmix.lib)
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
  ewmix_run_checked(${logged} ${CLANG} --target=${clang_target} -ffreestanding -O1 -msse2
                    -I ${top}/include -c ${MSVC_HOST_SOURCE} -o ${WORK_DIR}/msvc_host.obj)
  ewmix_run_checked(${logged} ${LLD_LINK} ${link_machine} /entry:start /subsystem:console
                    /nodefaultlib /out:${WORK_DIR}/msvc_host.exe ${WORK_DIR}/msvc_host.obj
                    ${top}/lib/ewmix.lib)
  run_host(${WORK_DIR}/msvc_host.exe)
else()
  message(STATUS "no clang or lld-link: the host linked in Microsoft's manner is not built")
endif()
