# The shared library's targets, as functions: the baseline library and its
# x86-64-v3 copy are made by the same two calls from the same sources, so
# that they differ only in the instruction set they are compiled for.
#
#   ewmix_library_objects(<name> [COMPILE_OPTIONS ...] [POWER_OF_TEN_OPTIONS ...])
#     the library's code compiled once (an object library): linked into the
#     shared library and into the tests that look at internals. The power of
#     ten's source takes POWER_OF_TEN_OPTIONS after the others.
#   ewmix_shared_library(<name> <objects>)
#     libewmix.so.1 (ewmix.dll) from those objects: the soname, the symbol
#     version script and every link option of the shipped library.
#   ewmix_point_layout
#     an interface target: the point layout every host of the tree fills for
#     a call of one point (src/boundary/ewmix_point_layout.h).
#   ewmix_library_code(<target> [CALLER])
#     the compile settings of every build of the library's code and of every
#     program that calls its internals (src/) directly: the library's own
#     objects, the power of ten's test and benchmark copies
#     (cmake/modules/PowerOfTen.cmake), the WebAssembly module's array loop,
#     the tests and benchmarks that call the calculations.

# Every target that compiles the library's code gets the headers of src/
# and include/ and the exact arithmetic of every target: the calculations
# are inline functions, so a direct caller compiles their arithmetic itself.
# Code that ships in a library or module is also position-independent (but
# in the one WebAssembly module), with hidden symbols and no exceptions or
# RTTI (nothing of the C++ runtime is needed at run time). CALLER is a test
# or benchmark program, which keeps its own C++ runtime (GoogleTest's and
# Google Benchmark's libraries were built with exceptions and RTTI).
function(ewmix_library_code name)
  cmake_parse_arguments(L "CALLER" "" "" ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
                                             ${PROJECT_SOURCE_DIR}/include)
  ewmix_compile_flags(${name})
  if(L_CALLER)
    return()
  endif()
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(EMSCRIPTEN)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  endif()
  if(MSVC)
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:/EHs-c- /GR->)
  else()
    target_compile_options(${name} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables>)
  endif()
endfunction()

add_library(ewmix_point_layout INTERFACE)
target_include_directories(ewmix_point_layout INTERFACE ${PROJECT_SOURCE_DIR}/src/boundary)

function(ewmix_library_objects name)
  cmake_parse_arguments(L "" "" "COMPILE_OPTIONS;POWER_OF_TEN_OPTIONS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/src/boundary/exported_routines.cpp)
  ewmix_power_of_ten(${name} INTO)
  if(WIN32)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/boundary/dll_entry.cpp)
    target_compile_definitions(${name} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
    if(MINGW)
      # Declarations for the universal C runtime, which the DLL links.
      target_compile_definitions(${name} PRIVATE _UCRT)
    endif()
  endif()
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  target_compile_definitions(${name} PRIVATE EWMIX_BUILDING_LIBRARY)
  ewmix_library_code(${name})
  target_compile_options(${name} PRIVATE ${L_COMPILE_OPTIONS})
  set_target_properties(${name} PROPERTIES EWMIX_POWER_OF_TEN_OPTIONS "${L_POWER_OF_TEN_OPTIONS}")
endfunction()

function(ewmix_shared_library name objects)
  # WebAssembly has no shared libraries: the test programs link these
  # objects as an archive, and the module hosts load, ewmix.wasm, is linked
  # from the same objects on its own (hosts/js/CMakeLists.txt).
  if(EMSCRIPTEN)
    add_library(${name} STATIC $<TARGET_OBJECTS:${objects}>)
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ewmix LINKER_LANGUAGE C)
    return()
  endif()
  add_library(${name} SHARED $<TARGET_OBJECTS:${objects}>)
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ewmix
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LINKER_LANGUAGE C)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(map ${PROJECT_SOURCE_DIR}/src/boundary/ewmix.map)
    target_link_options(${name} PRIVATE
      "LINKER:--version-script=${map}"
      "LINKER:--as-needed"
      # No start files: the library has no constructors or destructors, and
      # without crtbegin/crtend it carries no init or fini code at all.
      -nostartfiles)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
    if(EWMIX_LIBRARY_NO_UNDEFINED)
      target_link_options(${name} PRIVATE "LINKER:-z,defs")
    endif()
  elseif(WIN32)
    # ewmix.dll (not libewmix.dll); the module-definition file is the export
    # table for both MinGW and MSVC.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/boundary/ewmix.def)
    set_target_properties(${name} PROPERTIES PREFIX "")
    if(MINGW)
      # DllMain is stdcall: a 32-bit object names it _DllMain@12 (its
      # arguments take 12 bytes of stack), a 64-bit one plain DllMain.
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(dll_entry _DllMain@12)
      else()
        set(dll_entry DllMain)
      endif()
      target_link_options(${name} PRIVATE
        # Only what the .def names is exported, never a symbol of a static
        # library the toolchain links in.
        "LINKER:--exclude-all-symbols"
        # No start files: the loader calls DllMain itself, with nothing of the
        # toolchain's start-up code before it, as on Linux. The library has no
        # constructors, thread-local data or imported data that such code
        # would prepare, and the link fails if anything would need run-time
        # relocation.
        -nostartfiles
        "LINKER:--entry=${dll_entry}"
        "LINKER:--disable-runtime-pseudo-reloc"
        "LINKER:--no-undefined"
        # A warning here means a broken DLL (an entry point not found leaves
        # the DLL without one), so none is let through.
        "LINKER:--fatal-warnings"
        # The universal C runtime in place of the toolchain's default
        # msvcrt.dll: the errno the viscosity sets is then the one hosts built
        # with MSVC (since 2015) and UCRT toolchains read. The library calls
        # only _errno() of it, imported from api-ms-win-crt-runtime-l1-1-0.dll
        # as MSVC's own DLLs do; libgcc stays static, for any helper the
        # compiler calls (64-bit division on i686).
        -nodefaultlibs)
      target_link_libraries(${name} PRIVATE ucrt kernel32 gcc)
    endif()
  endif()
  find_library(EWMIX_LIBM m)
  if(EWMIX_LIBM)
    target_link_libraries(${name} PRIVATE ${EWMIX_LIBM})
  endif()
endfunction()

# A host's own Windows module beside the library (the Python package's
# array loops, the Calc extension's array module), linked as ewmix.dll is:
# no start files, DllMain (defined by the module) its entry point, nothing
# left unresolved, on the universal C runtime with libgcc static.
function(ewmix_windows_module target)
  # DllMain is stdcall: _DllMain@12 in a 32-bit object, DllMain in a 64-bit one.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(entry _DllMain@12)
  else()
    set(entry DllMain)
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_options(${target} PRIVATE -nostartfiles -nodefaultlibs
                      "LINKER:--entry=${entry}" "LINKER:--no-undefined")
  target_link_libraries(${target} PRIVATE ucrt kernel32 gcc)
endfunction()
