# Installs the three Debian packages on this machine with apt-get, takes the
# library in as a user would (a find_package consumer and a pkg-config
# consumer built against /usr with no path given, ewmix-props from /usr/bin,
# its man page when the package has one), then purges them again and checks
# that the machine is as it was.
#   cmake -DPACKAGE_DIR=... -DCONSUMERS=<tests/consumers> -DWORK_DIR=...
#         -DGENERATOR=... -DCC=... -DPKG_CONFIG=... -DVERSION=...
#         -DLIBDIR=<lib/triplet> -P install_debian_packages.cmake
# Needs root and apt-get; without them it prints the skip line the test
# looks for (CI fails instead).
cmake_minimum_required(VERSION 3.25)
set(packages libewmix1 libewmix-dev ewmix-tools)
set(apt_options -o DPkg::Lock::Timeout=600)
set(ENV{DEBIAN_FRONTEND} noninteractive)
# Nothing may point the consumers at another copy of ewmix.
foreach(variable CMAKE_PREFIX_PATH PKG_CONFIG_PATH PKG_CONFIG_LIBDIR LD_LIBRARY_PATH
                 EWMIX_LIBRARY)
  unset(ENV{${variable}})
endforeach()

function(skip reason)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "CI: ${reason}")
  endif()
  message("ewmix-skip: ${reason}")
endfunction()

find_program(APT_GET apt-get)
find_program(DPKG_QUERY dpkg-query)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT APT_GET OR NOT DPKG_QUERY)
  skip("no apt-get or dpkg-query: the packages are not installed")
  return()
endif()
if(NOT uid STREQUAL "0")
  skip("not root: the packages are not installed")
  return()
endif()

set(debs)
foreach(package IN LISTS packages)
  file(GLOB deb ${PACKAGE_DIR}/${package}_${VERSION}-*.deb)
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${package} package of ${VERSION} in ${PACKAGE_DIR}: ${deb}")
  endif()
  list(APPEND debs ${deb})
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE ";" " " command "${ARGN}")
  message(STATUS "$ ${command}\n${out}")
  if(NOT rc EQUAL 0)
    set(failure "${command} failed (${rc})" PARENT_SCOPE)
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The packages of ours dpkg knows in any state but "not installed".
function(installed_packages out)
  set(found)
  foreach(package IN LISTS packages)
    execute_process(COMMAND ${DPKG_QUERY} -W -f=\${db:Status-Abbrev} ${package}
                    OUTPUT_VARIABLE status ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND NOT status MATCHES "^.n")
      list(APPEND found ${package})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(purge)
  installed_packages(present)
  if(present)
    run(${APT_GET} ${apt_options} purge -y ${present})
    set(failure "${failure}" PARENT_SCOPE)
  endif()
endfunction()

# What ewmix puts into /usr: none of it may be there before (a copy from an
# earlier run or a hand install would let the consumers pass without the
# packages) or after.
set(ewmix_paths
  /usr/${LIBDIR}/libewmix.so.1 /usr/${LIBDIR}/libewmix.so /usr/include/ewmix.h
  /usr/${LIBDIR}/cmake/ewmix /usr/${LIBDIR}/pkgconfig/ewmix.pc /usr/bin/ewmix-props)

# A run that stopped half-way may have left the packages installed.
set(failure)
purge()
if(failure)
  message(FATAL_ERROR "could not purge an earlier install: ${failure}")
endif()
foreach(path IN LISTS ewmix_paths)
  if(EXISTS ${path})
    message(FATAL_ERROR "${path} exists, but no ewmix package is installed: "
                        "remove that copy of ewmix first")
  endif()
endforeach()

# Everything the packages need is on the machine already (the C and C++
# runtimes): apt must install these three and nothing else, or purging them
# would not leave the machine as it was.
run(${APT_GET} ${apt_options} install -s --no-install-recommends ${debs})
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
string(REGEX MATCHALL "\nInst [^ \n]+" planned "\n${output}")
string(REPLACE "\nInst " "" planned "${planned}")
list(SORT planned)
set(expected ${packages})
list(SORT expected)
if(NOT planned STREQUAL expected)
  message(FATAL_ERROR "apt would install [${planned}], not only [${expected}]")
endif()

function(use_installed_packages)
  run(${APT_GET} ${apt_options} install -y --no-install-recommends ${debs})
  if(failure)
    set(failure "${failure}" PARENT_SCOPE)
    return()
  endif()
  installed_packages(present)
  if(NOT present STREQUAL packages)
    set(failure "installed are [${present}], not [${packages}]" PARENT_SCOPE)
    return()
  endif()
  set(files)
  foreach(package IN LISTS packages)
    execute_process(COMMAND ${DPKG_QUERY} -L ${package} OUTPUT_VARIABLE listed)
    string(REGEX MATCHALL "[^\n]+" listed "${listed}")
    set(${package}_files)
    foreach(path IN LISTS listed)
      if(NOT IS_DIRECTORY ${path})
        list(APPEND ${package}_files ${path})
      endif()
    endforeach()
    list(APPEND files ${${package}_files})
  endforeach()
  set(installed_files ${files} PARENT_SCOPE)

  # find_package(ewmix) with no path: the package in /usr.
  file(REMOVE_RECURSE ${WORK_DIR}/find-package)
  run(${CMAKE_CTEST_COMMAND}
    --build-and-test ${CONSUMERS}/find-package ${WORK_DIR}/find-package
    --build-generator ${GENERATOR}
    --build-options -DCMAKE_C_COMPILER=${CC} -DEWMIX_EXPECTED_DIR=/usr/${LIBDIR}/cmake/ewmix
    --test-command ${CMAKE_CTEST_COMMAND} --output-on-failure)
  if(failure)
    set(failure "${failure}" PARENT_SCOPE)
    return()
  endif()

  # pkg-config with its default search path; the program then runs with the
  # loader's default path and must take the library from /usr.
  set(program ${WORK_DIR}/pkg-config-typical-request)
  run(${CMAKE_COMMAND} -DPKG_CONFIG=${PKG_CONFIG} -DCC=${CC}
      -DSOURCE=${CONSUMERS}/typical_request.c -DOUTPUT=${program} -DVERSION=${VERSION}
      -DEXPECTED_LIBDIR=/usr/${LIBDIR}
      -P ${CONSUMERS}/pkg-config/build_with_pkg_config.cmake)
  if(failure)
    set(failure "${failure}" PARENT_SCOPE)
    return()
  endif()
  run(ldd ${program})
  # One of the library package's files (the loader may pick a build for this
  # processor from a glibc-hwcaps folder); /lib is /usr/lib on a merged-/usr
  # system, so names are compared once resolved.
  set(loaded)
  if(output MATCHES "libewmix\\.so\\.1 => ([^ ]+) ")
    file(REAL_PATH ${CMAKE_MATCH_1} loaded)
  endif()
  set(packaged)
  foreach(path IN LISTS libewmix1_files)
    file(REAL_PATH ${path} real)
    list(APPEND packaged ${real})
  endforeach()
  if(NOT loaded OR NOT loaded IN_LIST packaged)
    set(failure "the pkg-config consumer loads '${loaded}', not a file of libewmix1" PARENT_SCOPE)
    return()
  endif()
  message(STATUS "the pkg-config consumer loads ${loaded}")

  run(/usr/bin/ewmix-props --T 298.15 --x 0.5,0.5)
  if(NOT output MATCHES "molar enthalpy +1\\.2111829277659054 kJ/mol")
    set(failure "ewmix-props printed no or a wrong enthalpy" PARENT_SCOPE)
    return()
  endif()
  # On a processor with AVX2 and FMA, the packaged ewmix-props runs the
  # x86-64-v3 copy, which glibc's loader picks for the soname it asks for.
  run(/usr/bin/ewmix-props --version)
  message(STATUS "the packaged ewmix-props: ${output}")
  file(STRINGS /proc/cpuinfo flags REGEX "^flags")
  if(flags MATCHES " avx2( |$)" AND flags MATCHES " fma( |$)" AND
     EXISTS /usr/${LIBDIR}/glibc-hwcaps/x86-64-v3/libewmix.so.1 AND
     NOT output MATCHES "library: /usr/${LIBDIR}/glibc-hwcaps/x86-64-v3/")
    set(failure "the packaged ewmix-props does not load the x86-64-v3 copy" PARENT_SCOPE)
    return()
  endif()

  set(man_page /usr/share/man/man1/ewmix-props.1.gz)
  if(man_page IN_LIST files)
    find_program(MAN man)
    if(NOT MAN)
      set(failure "ewmix-tools has a man page, but there is no man to read it" PARENT_SCOPE)
      return()
    endif()
    set(ENV{MANPAGER} cat)
    set(ENV{MANWIDTH} 80)
    run(${MAN} ewmix-props)
    if(failure OR NOT output MATCHES "ewmix-props")
      set(failure "man ewmix-props failed: ${failure}" PARENT_SCOPE)
      return()
    endif()
  else()
    message(STATUS "ewmix-tools has no man page yet: man ewmix-props not tried")
  endif()
endfunction()

set(failure)
set(installed_files)
use_installed_packages()
set(use_failure "${failure}")

# Always purged, whatever failed above.
set(failure)
purge()
installed_packages(left)
set(left_files)
foreach(path IN LISTS installed_files ewmix_paths)
  if(EXISTS ${path} OR IS_SYMLINK ${path})
    list(APPEND left_files ${path})
  endif()
endforeach()

if(use_failure)
  message(FATAL_ERROR "${use_failure}")
endif()
if(failure)
  message(FATAL_ERROR "purging failed: ${failure}")
endif()
if(left)
  message(FATAL_ERROR "still installed after the purge: ${left}")
endif()
if(left_files)
  message(FATAL_ERROR "left after the purge: ${left_files}")
endif()
list(LENGTH installed_files count)
message(STATUS "installed, used and purged: ${packages} (${count} files, all gone)")
