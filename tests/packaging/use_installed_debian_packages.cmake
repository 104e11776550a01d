# Run inside the throwaway Debian root (install_debian_packages.cmake), as
# root there: installs the three packages with apt-get and takes the library
# in as a user would, with no path given: a find_package consumer and a
# pkg-config consumer built against /usr, ewmix-props from /usr/bin and its
# man page read with man.
#   cmake -DPACKAGE_DIR=... -DCONSUMERS=<tests/consumers> -DWORK_DIR=...
#         -DVERSION=... -P use_installed_debian_packages.cmake
cmake_minimum_required(VERSION 3.25)
set(packages libewmix1 libewmix-dev ewmix-tools)
set(ENV{DEBIAN_FRONTEND} noninteractive)
# No terminal inside the root: dpkg's output goes straight to the log.
set(apt_options -o Dpkg::Use-Pty=0)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/scripts/RunChecked.cmake)
# Every command's output goes to the log and is kept in `output`.
set(logged ECHO OUTPUT_VARIABLE output)

set(debs)
foreach(package IN LISTS packages)
  file(GLOB deb ${PACKAGE_DIR}/${package}_${VERSION}-*.deb)
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${package} package of ${VERSION} in ${PACKAGE_DIR}: ${deb}")
  endif()
  list(APPEND debs ${deb})
endforeach()

# The root holds everything the packages depend on, and the root has no
# network: apt must plan these three and nothing else.
ewmix_run_checked(${logged} apt-get ${apt_options} install -s --no-install-recommends ${debs})
string(REGEX MATCHALL "\nInst [^ \n]+" planned "\n${output}")
string(REPLACE "\nInst " "" planned "${planned}")
list(SORT planned)
set(expected ${packages})
list(SORT expected)
if(NOT planned STREQUAL expected)
  message(FATAL_ERROR "apt would install [${planned}], not only [${expected}]")
endif()
ewmix_run_checked(${logged} apt-get ${apt_options} install -y --no-install-recommends ${debs})

execute_process(COMMAND dpkg-query -L libewmix1 OUTPUT_VARIABLE listed)
string(REGEX MATCHALL "[^\n]+" listed "${listed}")
set(library_files)
foreach(path IN LISTS listed)
  if(NOT IS_DIRECTORY ${path})
    file(REAL_PATH ${path} real)
    list(APPEND library_files ${real})
  endif()
endforeach()
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE triplet
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  # No dpkg-dev in the root: gcc knows the multiarch folder as well.
  execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE triplet
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(libdir /usr/lib/${triplet})

# find_package(ewmix) with no path: the package in /usr.
ewmix_run_checked(${logged} ctest --build-and-test ${CONSUMERS}/find-package
                  ${WORK_DIR}/find-package --build-generator "Unix Makefiles"
                  --build-options -DEWMIX_EXPECTED_DIR=${libdir}/cmake/ewmix
                  --test-command ctest --output-on-failure)

# pkg-config with its default search path; the program then runs with the
# loader's default path and must take the library from the package (the
# loader may pick the copy for this processor from a glibc-hwcaps folder).
set(program ${WORK_DIR}/pkg-config-typical-request)
ewmix_run_checked(${logged} cmake -DPKG_CONFIG=pkg-config -DCC=cc
                  -DSOURCE=${CONSUMERS}/typical_request.c -DOUTPUT=${program} -DVERSION=${VERSION}
                  -DEXPECTED_LIBDIR=${libdir} -P ${CONSUMERS}/pkg-config/build_with_pkg_config.cmake)
ewmix_run_checked(${logged} ldd ${program})
set(loaded)
if(output MATCHES "libewmix\\.so\\.1 => ([^ ]+) ")
  file(REAL_PATH ${CMAKE_MATCH_1} loaded)
endif()
if(NOT loaded OR NOT loaded IN_LIST library_files)
  message(FATAL_ERROR "the pkg-config consumer loads '${loaded}', not a file of libewmix1")
endif()
message(STATUS "the pkg-config consumer loads ${loaded}")

ewmix_run_checked(${logged} ewmix-props --T 298.15 --x 0.5,0.5)
if(NOT output MATCHES "molar enthalpy +1\\.2111829277659054 kJ/mol")
  message(FATAL_ERROR "ewmix-props printed no or a wrong enthalpy")
endif()
# The packaged ewmix-props runs the copy of the highest x86-64 level the
# processor has (x86-64-v4 with AVX-512, x86-64-v3 with AVX2 and FMA), which
# glibc's loader picks for the soname it asks for.
ewmix_run_checked(${logged} ewmix-props --version)
message(STATUS "the packaged ewmix-props: ${output}")
file(STRINGS /proc/cpuinfo flags REGEX "^flags")
set(level)
if(flags MATCHES " avx512f( |$)" AND flags MATCHES " avx512bw( |$)" AND
   flags MATCHES " avx512cd( |$)" AND flags MATCHES " avx512dq( |$)" AND
   flags MATCHES " avx512vl( |$)" AND EXISTS ${libdir}/glibc-hwcaps/x86-64-v4/libewmix.so.1)
  set(level x86-64-v4)
elseif(flags MATCHES " avx2( |$)" AND flags MATCHES " fma( |$)" AND
       EXISTS ${libdir}/glibc-hwcaps/x86-64-v3/libewmix.so.1)
  set(level x86-64-v3)
endif()
if(level AND NOT output MATCHES "library: ${libdir}/glibc-hwcaps/${level}/")
  message(FATAL_ERROR "the packaged ewmix-props does not load the ${level} copy")
endif()

# A build without scdoc (outside CI) has no manual pages to package.
if(EXISTS /usr/share/man/man1/ewmix-props.1.gz)
  set(ENV{MANPAGER} cat)
  set(ENV{MANWIDTH} 80)
  ewmix_run_checked(${logged} man ewmix-props)
  if(NOT output MATCHES "ewmix-props")
    message(FATAL_ERROR "man ewmix-props printed no page")
  endif()
else()
  message(STATUS "ewmix-tools has no man page (built without scdoc): man ewmix-props not tried")
endif()
message(STATUS "installed and used in the throwaway root: ${packages}")
