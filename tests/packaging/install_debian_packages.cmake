# Installs the three Debian packages as a user would, with apt-get, but never
# into this machine: into a throwaway Debian root made by mmdebstrap from the
# archive of this machine's Debian release. The root is made once and kept as
# a tarball in ROOT_CACHE (the build tree); each run unpacks a fresh copy
# under WORK_DIR, enters it with chroot in mount, PID and network namespaces
# of its own (so nothing it mounts outlives it, and apt there reaches no
# archive), runs use_installed_debian_packages.cmake there, and removes it.
#   cmake -DPACKAGE_DIR=... -DCONSUMERS=<tests/consumers> -DROOT_CACHE=...
#         -DWORK_DIR=... -DVERSION=... -DINSIDE=<use_installed_debian_packages.cmake>
#         -P install_debian_packages.cmake
# Needs root (for chroot), mmdebstrap and unshare; without them it prints the
# skip line the test looks for (CI fails instead).
cmake_minimum_required(VERSION 3.25)

# skip(reason...): the pieces of the reason are joined.
function(skip)
  string(CONCAT reason ${ARGN})
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "CI: ${reason}")
  endif()
  message("ewmix-skip: ${reason}")
endfunction()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  skip("not root: the throwaway Debian root the packages are installed into is entered "
       "with chroot, which needs root")
  return()
endif()
find_program(MMDEBSTRAP mmdebstrap)
find_program(UNSHARE unshare)
find_program(CHROOT chroot PATHS /usr/sbin /sbin)
find_program(TAR tar)
if(NOT MMDEBSTRAP OR NOT UNSHARE OR NOT CHROOT OR NOT TAR)
  skip("the throwaway Debian root needs mmdebstrap, unshare, chroot and tar "
       "(mmdebstrap: .ci/install-deps --full)")
  return()
endif()
set(os_id)
set(suite)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_release)
  foreach(line IN LISTS os_release)
    if(line MATCHES "^ID=\"?([^\"]*)\"?$")
      set(os_id ${CMAKE_MATCH_1})
    elseif(line MATCHES "^VERSION_CODENAME=\"?([^\"]*)\"?$")
      set(suite ${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()
if(NOT os_id STREQUAL "debian" OR NOT suite)
  skip("the throwaway root is made from Debian's archive for this machine's release, "
       "and this machine is '${os_id}' '${suite}', not a Debian release")
  return()
endif()

# The root: apt (mmdebstrap's apt variant) and what the consumers are built
# with. Everything the packages depend on is in it already.
set(contents cmake gcc libc6-dev make pkg-config man-db)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(SHA256 key "${suite};${arch};${contents}")
string(SUBSTRING ${key} 0 12 key)
set(root_tar ${ROOT_CACHE}/debian-${suite}-${arch}-${key}.tar)
if(NOT EXISTS ${root_tar})
  file(GLOB stale ${ROOT_CACHE}/debian-*.tar ${ROOT_CACHE}/*.partial)
  if(stale)
    file(REMOVE ${stale})
  endif()
  file(MAKE_DIRECTORY ${ROOT_CACHE})
  string(REPLACE ";" "," include "${contents}")
  message(STATUS "making the throwaway Debian root ${root_tar} (once per build tree)")
  string(TIMESTAMP start "%s")
  execute_process(
    COMMAND ${MMDEBSTRAP} --mode=root --variant=apt --format=tar --include=${include}
            --architectures=${arch} ${suite} ${root_tar}.partial
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    file(REMOVE ${root_tar}.partial)
    message("${out}")
    skip("mmdebstrap could not make the throwaway Debian root (is Debian's archive "
         "out of reach?), so the packages were not installed")
    return()
  endif()
  file(RENAME ${root_tar}.partial ${root_tar})
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  file(SIZE ${root_tar} size)
  math(EXPR mib "${size} / 1048576")
  message(STATUS "made the throwaway Debian root in ${seconds} s: ${mib} MiB")
endif()

set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root})
execute_process(COMMAND ${TAR} --numeric-owner -xpf ${root_tar} -C ${root} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "unpacking ${root_tar} failed")
endif()
set(inside /ewmix-test)
file(GLOB debs ${PACKAGE_DIR}/*.deb)
file(COPY ${debs} DESTINATION ${root}${inside}/packages)
# The scripts and the consumers at their places in the source tree, so that
# they find the helper they share as they do here.
file(COPY ${CONSUMERS}/ DESTINATION ${root}${inside}/tests/consumers)
file(COPY ${INSIDE} DESTINATION ${root}${inside}/tests/packaging)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake
     DESTINATION ${root}${inside}/cmake/scripts)
get_filename_component(inside_script ${INSIDE} NAME)

execute_process(
  COMMAND ${UNSHARE} --mount --pid --net --fork --mount-proc=${root}/proc
          env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
          ${CHROOT} ${root}
          cmake -DPACKAGE_DIR=${inside}/packages -DCONSUMERS=${inside}/tests/consumers
                -DWORK_DIR=${inside}/work -DVERSION=${VERSION}
                -P ${inside}/tests/packaging/${inside_script}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the packages failed in the throwaway root (${rc}); it is kept "
                      "for a look until the next run: ${root}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
