# For scripts run with `cmake -P`: a throwaway Debian root to install and use
# what the build made as a user would, without touching this machine.
#
# The root is made once by mmdebstrap (its apt variant plus CONTENTS) and kept
# as a tarball in a cache folder of the build tree, named by its purpose,
# suite, architecture and a hash of its contents, so that a change of any of
# them makes a new one and drops the old. Each use unpacks a fresh copy and
# enters it with chroot inside mount, PID and network namespaces of its own:
# nothing it mounts outlives it, and nothing in it reaches a network.
#
#   include(ThrowawayRoot.cmake)
#   ewmix_throwaway_root(ROOT <dir> CACHE <dir> NAME <purpose>
#                        [SUITE <codename>|host] [ARCHITECTURE <dpkg arch>]
#                        CONTENTS <package>... RESULT <var>)
#     Unpacks the root into <dir> (made first when the cache has none).
#     <var> is empty on success, else the reason it could not be had (not
#     root, a missing tool, no archive in reach), for the caller to pass to
#     ewmix_skip. SUITE host (the default) is this machine's Debian release,
#     which is what packages built here need.
#   ewmix_run_in_root(ROOT <dir> [ENVIRONMENT VAR=value...] [RESULT <var>]
#                     COMMAND <command>...)
#     Runs the command inside the root, as root there, with a clean
#     environment. Without RESULT a failure stops the script.
#   ewmix_skip(<reason>...)
#     The skip line the tests look for ("ewmix-skip: ..."); under CI a failure.
cmake_minimum_required(VERSION 3.25)

function(ewmix_skip)
  string(CONCAT reason ${ARGN})
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "CI: ${reason}")
  endif()
  message("ewmix-skip: ${reason}")
endfunction()

# This machine's Debian codename into `out`, or empty on anything else.
function(_ewmix_host_suite out)
  set(os_id)
  set(codename)
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os_release)
    foreach(line IN LISTS os_release)
      if(line MATCHES "^ID=\"?([^\"]*)\"?$")
        set(os_id ${CMAKE_MATCH_1})
      elseif(line MATCHES "^VERSION_CODENAME=\"?([^\"]*)\"?$")
        set(codename ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  if(os_id STREQUAL "debian" AND codename)
    set(${out} ${codename} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(ewmix_throwaway_root)
  cmake_parse_arguments(R "" "ROOT;CACHE;NAME;SUITE;ARCHITECTURE;RESULT" "CONTENTS" ${ARGN})
  foreach(required ROOT CACHE NAME RESULT)
    if(NOT R_${required})
      message(FATAL_ERROR "ewmix_throwaway_root: ${required} is required")
    endif()
  endforeach()
  set(${R_RESULT} "" PARENT_SCOPE)

  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    set(${R_RESULT} "not root: the throwaway Debian root is entered with chroot, which needs root"
        PARENT_SCOPE)
    return()
  endif()
  find_program(EWMIX_MMDEBSTRAP mmdebstrap)
  find_program(EWMIX_UNSHARE unshare)
  find_program(EWMIX_CHROOT chroot PATHS /usr/sbin /sbin)
  find_program(EWMIX_TAR tar)
  if(NOT EWMIX_MMDEBSTRAP OR NOT EWMIX_UNSHARE OR NOT EWMIX_CHROOT OR NOT EWMIX_TAR)
    set(${R_RESULT} "the throwaway Debian root needs mmdebstrap, unshare, chroot and tar (mmdebstrap: .ci/install-deps --full)"
        PARENT_SCOPE)
    return()
  endif()

  set(suite ${R_SUITE})
  if(NOT suite OR suite STREQUAL "host")
    _ewmix_host_suite(suite)
    if(NOT suite)
      set(${R_RESULT} "the throwaway root is made from Debian's archive for this machine's release, and this machine is no Debian release"
          PARENT_SCOPE)
      return()
    endif()
  endif()
  set(arch ${R_ARCHITECTURE})
  if(NOT arch)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT arch)
      set(${R_RESULT} "no dpkg to name this machine's architecture" PARENT_SCOPE)
      return()
    endif()
  endif()

  set(contents ${R_CONTENTS})
  list(SORT contents)
  string(SHA256 key "${suite};${arch};${contents}")
  string(SUBSTRING ${key} 0 12 key)
  set(stem ${R_NAME}-${suite}-${arch})
  set(tar ${R_CACHE}/${stem}-${key}.tar)
  file(MAKE_DIRECTORY ${R_CACHE})
  # Two tests may want the same root at once: one makes it, the other waits.
  file(LOCK ${R_CACHE}/${stem}.lock GUARD FUNCTION TIMEOUT 1800)
  if(EXISTS ${tar})
    file(READ ${tar}.made made)
    string(STRIP "${made}" made)
    message(STATUS "throwaway root ${tar} (cached; ${made})")
  else()
    file(GLOB stale ${R_CACHE}/${stem}-*.tar ${R_CACHE}/${stem}-*.tar.made
         ${R_CACHE}/${stem}-*.partial)
    if(stale)
      file(REMOVE ${stale})
    endif()
    string(REPLACE ";" "," include "${contents}")
    message(STATUS "making the throwaway root ${tar} (once per build tree)")
    string(TIMESTAMP start "%s")
    execute_process(
      COMMAND ${EWMIX_MMDEBSTRAP} --mode=root --variant=apt --format=tar --include=${include}
              --architectures=${arch} ${suite} ${tar}.partial
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      file(REMOVE ${tar}.partial)
      message("${out}")
      set(${R_RESULT} "mmdebstrap could not make the throwaway Debian ${suite} root (is Debian's archive out of reach?)"
          PARENT_SCOPE)
      return()
    endif()
    file(RENAME ${tar}.partial ${tar})
    string(TIMESTAMP end "%s")
    math(EXPR seconds "${end} - ${start}")
    file(SIZE ${tar} size)
    math(EXPR mib "${size} / 1048576")
    set(made "made in ${seconds} s, ${mib} MiB")
    file(WRITE ${tar}.made "${made}\n")
    message(STATUS "throwaway root ${tar}: ${made}")
  endif()

  file(REMOVE_RECURSE ${R_ROOT})
  file(MAKE_DIRECTORY ${R_ROOT})
  execute_process(COMMAND ${EWMIX_TAR} --numeric-owner -xpf ${tar} -C ${R_ROOT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "unpacking ${tar} failed")
  endif()
endfunction()

function(ewmix_run_in_root)
  cmake_parse_arguments(R "" "ROOT;RESULT" "ENVIRONMENT;COMMAND" ${ARGN})
  find_program(EWMIX_UNSHARE unshare)
  find_program(EWMIX_CHROOT chroot PATHS /usr/sbin /sbin)
  execute_process(
    COMMAND ${EWMIX_UNSHARE} --mount --pid --net --fork --mount-proc=${R_ROOT}/proc
            env -i PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
            ${R_ENVIRONMENT} ${EWMIX_CHROOT} ${R_ROOT} ${R_COMMAND}
    RESULT_VARIABLE rc)
  if(R_RESULT)
    set(${R_RESULT} ${rc} PARENT_SCOPE)
  elseif(NOT rc EQUAL 0)
    string(REPLACE ";" " " command "${R_COMMAND}")
    message(FATAL_ERROR "failed in the throwaway root (${rc}): ${command}; the root is kept "
                        "for a look until the next run: ${R_ROOT}")
  endif()
endfunction()
