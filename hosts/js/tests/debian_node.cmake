# The installed package on Debian's own Node.js (Debian 12's nodejs is
# 18.x, the oldest that the package's engines field names): a throwaway
# Debian root with nodejs (cmake/scripts/ThrowawayRoot.cmake), into which
# the scratch project with the installed package and the entry points' test
# are copied and run, with no network.
#
#   cmake -DPROJECT=<scratch project> -DTESTS=<hosts/js/tests> -DROOT_CACHE=<dir>
#         -DWORK_DIR=<dir> [-DSUITE=bookworm] -P debian_node.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/scripts/ThrowawayRoot.cmake)
if(NOT SUITE)
  set(SUITE bookworm)
endif()

set(root ${WORK_DIR}/root)
ewmix_throwaway_root(ROOT ${root} CACHE ${ROOT_CACHE} NAME nodejs SUITE ${SUITE}
                     CONTENTS nodejs RESULT why)
if(why)
  ewmix_skip("Node.js of Debian ${SUITE}: ${why}")
  return()
endif()
file(COPY ${PROJECT}/ DESTINATION ${root}/ewmix-test/project)
file(COPY ${TESTS}/entry_points_test.mjs ${TESTS}/support.mjs ${TESTS}/entry_points
     DESTINATION ${root}/ewmix-test/tests)
ewmix_run_in_root(ROOT ${root} COMMAND
  node /ewmix-test/tests/entry_points_test.mjs /ewmix-test/project)
file(REMOVE_RECURSE ${WORK_DIR})
