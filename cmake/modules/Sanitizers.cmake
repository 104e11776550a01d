# Instrumented builds: EWMIX_SANITIZE names the sanitizers every target of
# the tree is compiled and linked with, e.g. "address,undefined" or "thread".
# Any report stops the program (no recovery), so a test that triggers one
# fails. Empty, the default, is the normal build.
set(EWMIX_SANITIZE "" CACHE STRING
    "Sanitizers for every target (e.g. address,undefined or thread); empty for none")

if(EWMIX_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "EWMIX_SANITIZE is for GCC and Clang builds")
  endif()
  add_compile_options(-fsanitize=${EWMIX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${EWMIX_SANITIZE})
endif()

# The shared library is normally linked with -z defs, so that it can depend
# on nothing but libc and libm. Instrumented code calls the sanitizer's
# runtime, which Clang links into the program and not into the library; the
# instrumented library leaves those symbols to the program that loads it.
# Only an instrumented build relaxes this.
if(EWMIX_SANITIZE)
  set(EWMIX_LIBRARY_NO_UNDEFINED OFF)
else()
  set(EWMIX_LIBRARY_NO_UNDEFINED ON)
endif()
