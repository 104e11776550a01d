# Testing the WebAssembly build on this machine: every test program is
# linked by emscripten into a JavaScript start-up and its module, and runs
# under Node.js (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR), as a Linux
# cross build's programs run under qemu-user. GoogleTest is compiled from
# Debian's googletest sources with emscripten, without threads (the test
# programs are built without them, as the library module is).
#
#   EWMIX_UNDER_NODE   ON in such a build
set(EWMIX_UNDER_NODE OFF)
if(EMSCRIPTEN)
  set(EWMIX_UNDER_NODE ON)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The tests of the wasm32 build run under Node.js, which was not "
                        "found: install Debian's nodejs (.ci/install-deps).")
  endif()
  set(EWMIX_GOOGLETEST_FROM_SOURCE ON)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # The programs exit with main's status, so that ctest sees a failure; the
  # suite's larger tables need more than the default 16 MiB. The module is
  # read from disk and compiled before main starts: emscripten's own
  # asynchronous loading would fetch() it, which Node.js 18 and later have
  # but which takes no file path.
  add_link_options(-sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
endif()
