# The cross targets, from the native test run: every configure preset of
# CMakePresets.json with a toolchain file is built and tested as one test of
# this run, variant_<preset>, in variants/<preset> of the build tree. The
# preset is the one description of a target (its toolchain file and its
# settings); this reads it, so that a target added there is tested here.
# What runs the tests depends on the toolchain: qemu-user for
# linux-<target>.cmake, Wine for mingw-w64-<arch>.cmake (with the checks of
# the DLL from this side, WindowsVariants.cmake), Node.js for wasm32.cmake.
# CI installs the cross compilers and the emulators, so there a missing one
# fails the configure; elsewhere that variant is reported as skipped.
#
#   ewmix_cross_variants()   called from tests/CMakeLists.txt
include(VariantBuilds)
include(WindowsVariants)

# A setting of a toolchain file, read from the file: `set(NAME value)`.
function(ewmix_toolchain_setting out toolchain name)
  file(STRINGS ${toolchain} line REGEX "^set\\(${name} [^)]+\\)")
  string(REGEX REPLACE "^set\\(${name} ([^)]+)\\)$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The value of `field` (toolchainFile) of configure preset number `index`,
# looked up through the presets it inherits from as CMake does: its own
# first, then each parent's in order.
function(ewmix_preset_field out json index field)
  string(JSON value ERROR_VARIABLE missing GET "${json}" configurePresets ${index} ${field})
  if(NOT missing)
    set(${out} "${value}" PARENT_SCOPE)
    return()
  endif()
  ewmix_preset_parents(parents "${json}" ${index})
  foreach(parent IN LISTS parents)
    ewmix_preset_field(value "${json}" ${parent} ${field})
    if(NOT value STREQUAL "")
      set(${out} "${value}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The cache variables of a preset as -D arguments, parents' first, so that
# the preset's own come last and win.
function(ewmix_preset_cache_args out json index)
  set(args)
  ewmix_preset_parents(parents "${json}" ${index})
  list(REVERSE parents)
  foreach(parent IN LISTS parents)
    ewmix_preset_cache_args(inherited "${json}" ${parent})
    list(APPEND args ${inherited})
  endforeach()
  string(JSON variables ERROR_VARIABLE missing GET "${json}" configurePresets ${index}
         cacheVariables)
  if(NOT missing)
    string(JSON count LENGTH "${variables}")
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        string(JSON name MEMBER "${variables}" ${i})
        string(JSON type TYPE "${variables}" ${name})
        if(type STREQUAL "OBJECT")
          string(JSON value GET "${variables}" ${name} value)
        else()
          string(JSON value GET "${variables}" ${name})
        endif()
        list(APPEND args "-D${name}=${value}")
      endforeach()
    endif()
  endif()
  set(${out} "${args}" PARENT_SCOPE)
endfunction()

# The indices of the presets a preset inherits from ("inherits": a name or
# a list of names).
function(ewmix_preset_parents out json index)
  set(parents)
  string(JSON inherits ERROR_VARIABLE missing GET "${json}" configurePresets ${index} inherits)
  if(NOT missing)
    string(JSON type TYPE "${json}" configurePresets ${index} inherits)
    set(names)
    if(type STREQUAL "ARRAY")
      string(JSON count LENGTH "${inherits}")
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        string(JSON name GET "${inherits}" ${i})
        list(APPEND names ${name})
      endforeach()
    else()
      set(names ${inherits})
    endif()
    foreach(name IN LISTS names)
      ewmix_preset_index(parent "${json}" ${name})
      list(APPEND parents ${parent})
    endforeach()
  endif()
  set(${out} "${parents}" PARENT_SCOPE)
endfunction()

function(ewmix_preset_index out json name)
  string(JSON count LENGTH "${json}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON candidate GET "${json}" configurePresets ${i} name)
    if(candidate STREQUAL name)
      set(${out} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "CMakePresets.json: no configure preset named ${name}")
endfunction()

# A Linux target of cmake/toolchains/linux-<target>.cmake, run under
# qemu-user.
function(ewmix_linux_cross_variant preset toolchain args)
  ewmix_toolchain_setting(triple ${toolchain} EWMIX_CROSS_TRIPLE)
  ewmix_toolchain_setting(qemu ${toolchain} EWMIX_QEMU_NAME)
  ewmix_toolchain_setting(multiarch ${toolchain} EWMIX_CROSS_MULTIARCH)
  if(NOT multiarch)
    set(multiarch ${triple})
  endif()
  find_program(EWMIX_CROSS_CXX_${triple} ${triple}-g++)
  find_program(EWMIX_QEMU_${triple} ${qemu})
  if(NOT EXISTS "${EWMIX_CROSS_CXX_${triple}}" OR NOT EXISTS "${EWMIX_QEMU_${triple}}"
     OR NOT (EXISTS /usr/lib/${multiarch}/cmake/GTest
             OR EXISTS /usr/src/googletest/CMakeLists.txt))
    string(CONCAT why "the ${preset} variant needs Debian's g++-${triple}, qemu-user and "
                      "googletest (.ci/install-deps --full)")
    ewmix_skipped_variant(${preset} "${why}")
    return()
  endif()
  ewmix_variant_build(NAME ${preset} CONFIGURE_ARGS ${args})
  # Where this architecture has no MPFR, the oracle tests inside the variant
  # are skipped; that shows here too, not only in its own log.
  if(NOT EXISTS /usr/lib/${multiarch}/libmpfr.so)
    ewmix_skipped_test(variant_${preset}_mpfr_oracle
                       "no MPFR for ${multiarch} (libmpfr-dev of that architecture)" LABELS variant)
  endif()
endfunction()

# The WebAssembly target of cmake/toolchains/wasm32.cmake: its suite under
# Node.js, the package's module, its npm package and its page.
function(ewmix_wasm_variant preset)
  find_program(EWMIX_WASM_EMCC emcc)
  find_program(EWMIX_WASM_NODE NAMES node nodejs)
  if(NOT EWMIX_WASM_EMCC OR NOT EWMIX_WASM_NODE)
    ewmix_skipped_variant(${preset}
      "the ${preset} variant needs Debian's emscripten and nodejs (.ci/install-deps)")
    return()
  endif()
  ewmix_variant_build(NAME ${preset} CONFIGURE_ARGS ${ARGN})
endfunction()

function(ewmix_cross_variants)
  set(presets_file ${PROJECT_SOURCE_DIR}/CMakePresets.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${presets_file})
  file(READ ${presets_file} json)
  string(JSON count LENGTH "${json}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON preset GET "${json}" configurePresets ${index} name)
    string(JSON hidden ERROR_VARIABLE not_hidden GET "${json}" configurePresets ${index} hidden)
    if(not_hidden)
      set(hidden OFF)
    endif()
    ewmix_preset_field(toolchain "${json}" ${index} toolchainFile)
    if(hidden OR toolchain STREQUAL "")
      continue()
    endif()
    string(REPLACE "\${sourceDir}" "${PROJECT_SOURCE_DIR}" toolchain "${toolchain}")
    string(REPLACE "\${presetName}" "${preset}" toolchain "${toolchain}")
    ewmix_preset_cache_args(args "${json}" ${index})
    # The preset's settings, then this run's own choice of warnings as errors.
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DEWMIX_WERROR=${EWMIX_WERROR})
    get_filename_component(toolchain_name ${toolchain} NAME_WE)
    if(toolchain_name MATCHES "^linux-")
      ewmix_linux_cross_variant(${preset} ${toolchain} "${args}")
    elseif(toolchain_name MATCHES "^mingw-w64-")
      ewmix_windows_variant(${preset} ${toolchain} "${args}")
    elseif(toolchain_name STREQUAL "wasm32")
      ewmix_wasm_variant(${preset} ${args})
    else()
      message(FATAL_ERROR "CMakePresets.json: the preset ${preset} has the toolchain "
                          "${toolchain_name}, which no variant harness of "
                          "cmake/testing/CrossVariants.cmake runs")
    endif()
  endforeach()
endfunction()
