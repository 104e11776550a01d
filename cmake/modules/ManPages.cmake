# The manual pages, written in scdoc (docs/man/*.scd) and turned into roff at
# build time: ewmix-props(1) goes with the program (component tools), ewmix(3)
# with the header (component development), beside one small page per routine
# name that sources ewmix(3), so that `man SU55IF_PULVISC` finds it.
# CI installs scdoc, so there a missing one fails the configure; elsewhere the
# pages are skipped visibly.
find_program(EWMIX_SCDOC scdoc)
set(EWMIX_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(EWMIX_MAN_PAGES "")
if(NOT EWMIX_SCDOC)
  set(EWMIX_MAN_MISSING "the manual pages need Debian's scdoc (.ci/install-deps)")
  ewmix_missing("${EWMIX_MAN_MISSING}")
  return()
endif()

function(ewmix_man_page name section component)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${name}.${section}.scd)
  set(page ${EWMIX_MAN_DIR}/man${section}/${name}.${section})
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${EWMIX_MAN_DIR}/man${section}
    # scdoc reads standard input only; a page it fails on is not left behind.
    # The footer carries the version of this build.
    COMMAND sh -c "sed \"s/@EWMIX_VERSION@/$4/\" \"$2\" > \"$3.scd\" && \"$1\" < \"$3.scd\" > \"$3.tmp\" && mv \"$3.tmp\" \"$3\" && rm \"$3.scd\"" sh
            ${EWMIX_SCDOC} ${source} ${page} ${PROJECT_VERSION}
    DEPENDS ${source}
    COMMENT "Writing the manual page ${name}(${section})"
    VERBATIM)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  set(EWMIX_MAN_PAGES ${EWMIX_MAN_PAGES} ${page} PARENT_SCOPE)
endfunction()

ewmix_man_page(ewmix 3 development)
foreach(routine SU55IF_PULAVMOLW SU55IF_PULDMASS SU55IF_PULENTH SU55IF_PULMOLWTS SU55IF_PULVISC)
  set(page ${EWMIX_MAN_DIR}/man3/${routine}.3)
  file(WRITE ${page} ".so man3/ewmix.3\n")
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT development)
  list(APPEND EWMIX_MAN_PAGES ${page})
endforeach()
if(EWMIX_BUILD_TOOLS)
  ewmix_man_page(ewmix-props 1 tools)
endif()
add_custom_target(man_pages ALL DEPENDS ${EWMIX_MAN_PAGES})
