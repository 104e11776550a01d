# WebAssembly (wasm32) with Debian's emscripten; the tests run under Node.js.
#
# emscripten rather than clang's bare wasm32-wasi target: its CMake platform
# file gives the test programs a JavaScript start-up that Node.js runs as it
# is (as qemu-user runs a cross build's programs), its C library and libc++
# compile GoogleTest unchanged, and the module it links for hosts still
# imports nothing (docs/hosts/javascript.md). Both compilers are clang 14:
# the library's code is compiled alike either way.
#
# Double arithmetic is binary64 throughout, each operation rounded on its
# own; WebAssembly has no fused multiply-add outside relaxed SIMD, which is
# not enabled, and contraction is off anyway (ExactArithmetic.cmake).
find_program(EWMIX_EMCC emcc)
if(NOT EWMIX_EMCC)
  message(FATAL_ERROR "The wasm32 build needs Debian's emscripten (emcc), which was not "
                      "found: install it (.ci/install-deps).")
endif()
get_filename_component(ewmix_emcc_dir "${EWMIX_EMCC}" REALPATH)
get_filename_component(ewmix_emcc_dir "${ewmix_emcc_dir}" DIRECTORY)
find_file(EWMIX_EMSCRIPTEN_PLATFORM Emscripten.cmake
  PATHS ${ewmix_emcc_dir}/cmake/Modules/Platform /usr/share/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH)
if(NOT EWMIX_EMSCRIPTEN_PLATFORM)
  message(FATAL_ERROR "emscripten's CMake platform file (Emscripten.cmake) was not found "
                      "beside ${EWMIX_EMCC}.")
endif()
include(${EWMIX_EMSCRIPTEN_PLATFORM})

# WebAssembly's 128-bit SIMD (Node.js 16.4 and later, and every major browser
# since 2021 or 2023): the viscosity's two powers of ten run side by side in
# its two lanes (src/math/power_of_ten.cpp). Set for every source, so that
# the library and the test programs that call it are compiled alike.
#
# Link-time optimisation, so that the pair of powers is inlined into the
# viscosity and its two results stay in registers: WebAssembly returns a
# struct of two doubles through the stack in linear memory, which every call
# of the routine then paid for (about a tenth of a call from JavaScript).
# WebAssembly has no fused multiply-add and contraction is off, so nothing
# is fused across files either: the same operations, the same bits.
# (CMake reads a toolchain file more than once: the flags go in once.)
foreach(ewmix_lang C CXX)
  if(NOT CMAKE_${ewmix_lang}_FLAGS_INIT MATCHES "-msimd128")
    string(APPEND CMAKE_${ewmix_lang}_FLAGS_INIT " -msimd128 -flto")
  endif()
endforeach()
if(NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "-flto")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -flto")
endif()

# Every test program runs under Node.js.
find_program(EWMIX_NODE NAMES node nodejs)
if(EWMIX_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${EWMIX_NODE} CACHE FILEPATH
      "Node.js, which runs the test programs" FORCE)
endif()

# emscripten's linker runs JavaScript tools that need Debian's node-acorn
# (/usr/share/nodejs), where Debian's own Node.js looks; a Node.js from
# elsewhere does not look there, so the links are given that folder.
if(EWMIX_NODE AND EXISTS /usr/share/nodejs/acorn)
  execute_process(COMMAND ${EWMIX_NODE} -e "require.resolve('acorn')"
                  RESULT_VARIABLE ewmix_node_finds_acorn OUTPUT_QUIET ERROR_QUIET)
  if(NOT ewmix_node_finds_acorn EQUAL 0)
    set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  endif()
endif()
