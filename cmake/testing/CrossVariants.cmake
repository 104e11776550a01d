# The cross targets, from the native test run: every configure preset of
# CMakePresets.json with a toolchain file is built and tested as one test of
# this run, variant_<preset>, in variants/<preset> of the build tree. The
# preset is the one description of a target (its toolchain file and its
# settings): the variant is configured by `cmake --preset <preset>`, so that
# a target added there is tested here, as CMake itself reads the preset.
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

# The configure presets a person can choose (`cmake --list-presets`: the
# hidden ones are left out) and the toolchain file of one of them. CMake
# resolves a preset itself, its inheritance and its macros included:
# `cmake --preset P -N` prints the preset's variables, the toolchain file
# among them, and configures nothing.
function(ewmix_configure_presets out)
  execute_process(COMMAND ${CMAKE_COMMAND} --list-presets=configure
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --list-presets failed in ${PROJECT_SOURCE_DIR}")
  endif()
  string(REGEX MATCHALL "\n  \"[^\"]+\"" lines "${listing}")
  list(TRANSFORM lines REPLACE "^\n  \"([^\"]+)\"$" "\\1")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

function(ewmix_preset_toolchain out preset)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset} -N
                          -B ${PROJECT_BINARY_DIR}/CMakeFiles/preset-${preset}-not-built
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --preset ${preset} -N failed in ${PROJECT_SOURCE_DIR}")
  endif()
  set(toolchain "")
  if(listing MATCHES "\n  CMAKE_TOOLCHAIN_FILE(:[A-Z]+)?=\"([^\"]*)\"")
    set(toolchain ${CMAKE_MATCH_2})
  endif()
  set(${out} "${toolchain}" PARENT_SCOPE)
endfunction()

# A Linux target of cmake/toolchains/linux-<target>.cmake, run under
# qemu-user.
function(ewmix_linux_cross_variant preset toolchain)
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
  ewmix_variant_build(NAME ${preset} ${ARGN})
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
  # The native ewmix-props and library, for the test of the same inputs in
  # every host (tests/input_rules).
  set(native)
  if(TARGET ewmix-props)
    list(APPEND native -DEWMIX_NATIVE_PROPS=$<TARGET_FILE:ewmix-props>
                       -DEWMIX_NATIVE_LIBRARY=$<TARGET_FILE:ewmix>)
  endif()
  ewmix_variant_build(NAME ${preset} ${ARGN} CONFIGURE_ARGS ${native})
endfunction()

function(ewmix_cross_variants)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/CMakePresets.json)
  ewmix_configure_presets(presets)
  foreach(preset IN LISTS presets)
    ewmix_preset_toolchain(toolchain ${preset})
    if(toolchain STREQUAL "")
      continue()
    endif()
    # The preset's settings, then this run's own choice of warnings as errors.
    set(args PRESET ${preset} CONFIGURE_ARGS -DEWMIX_WERROR=${EWMIX_WERROR})
    get_filename_component(toolchain_name ${toolchain} NAME_WE)
    if(toolchain_name MATCHES "^linux-")
      ewmix_linux_cross_variant(${preset} ${toolchain} ${args})
    elseif(toolchain_name MATCHES "^mingw-w64-")
      ewmix_windows_variant(${preset} ${toolchain} ${args})
    elseif(toolchain_name STREQUAL "wasm32")
      ewmix_wasm_variant(${preset} ${args})
    else()
      message(FATAL_ERROR "CMakePresets.json: the preset ${preset} has the toolchain "
                          "${toolchain_name}, which no variant harness of "
                          "cmake/testing/CrossVariants.cmake runs")
    endif()
  endforeach()
endfunction()
