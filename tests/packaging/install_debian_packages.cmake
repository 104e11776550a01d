# Installs the three Debian packages as a user would, with apt-get, but never
# into this machine: into a throwaway root of this machine's Debian release
# (cmake/scripts/ThrowawayRoot.cmake: made once and cached in ROOT_CACHE,
# unpacked afresh under WORK_DIR, entered with no network, so apt there
# reaches no archive), where use_installed_debian_packages.cmake runs.
#   cmake -DPACKAGE_DIR=... -DCONSUMERS=<tests/consumers> -DROOT_CACHE=...
#         -DWORK_DIR=... -DVERSION=... -DINSIDE=<use_installed_debian_packages.cmake>
#         -P install_debian_packages.cmake
# Needs root (for chroot), mmdebstrap and unshare; without them it prints the
# skip line the test looks for (CI fails instead).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/ThrowawayRoot.cmake)

# apt (mmdebstrap's apt variant) and what the consumers are built with.
# Everything the packages depend on is in it already.
set(root ${WORK_DIR}/root)
ewmix_throwaway_root(ROOT ${root} CACHE ${ROOT_CACHE} NAME debian-packages SUITE host
                     CONTENTS cmake gcc libc6-dev make pkg-config man-db RESULT why_not)
if(why_not)
  ewmix_skip("${why_not}, so the packages were not installed")
  return()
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

ewmix_run_in_root(ROOT ${root} COMMAND
  cmake -DPACKAGE_DIR=${inside}/packages -DCONSUMERS=${inside}/tests/consumers
        -DWORK_DIR=${inside}/work -DVERSION=${VERSION}
        -P ${inside}/tests/packaging/${inside_script})
file(REMOVE_RECURSE ${WORK_DIR})
