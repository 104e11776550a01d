# The npm package of the WebAssembly build: staged in <build>/npm/ewmix by
# every build, and packed by the package target into
# <build>/packages/ewmix-<version>.tgz with `npm pack`, which reaches no
# registry (the package has no dependencies). npm's cache and logs stay in
# the build tree.
#
#   EWMIX_NPM_STAGE   the staged package folder
#   EWMIX_NPM_ENV     the environment npm runs in, for `cmake -E env`
set(EWMIX_NPM_STAGE ${PROJECT_BINARY_DIR}/npm/ewmix)
set(EWMIX_NPM_ENV
  npm_config_cache=${PROJECT_BINARY_DIR}/npm/cache
  npm_config_userconfig=${PROJECT_BINARY_DIR}/npm/npmrc
  npm_config_update_notifier=false npm_config_fund=false npm_config_audit=false
  npm_config_offline=true)

# Node.js stages the package (it writes the module's base64); npm packs it.
find_program(EWMIX_NODE NAMES node nodejs)
find_program(EWMIX_NPM npm)
foreach(tool IN ITEMS NODE NPM)
  if(NOT EWMIX_${tool} AND DEFINED ENV{CI})
    message(FATAL_ERROR "CI: the npm package needs Node.js and npm (.ci/install-deps)")
  endif()
endforeach()
if(NOT EWMIX_NODE)
  message(WARNING "Not staging the npm package: no Node.js (.ci/install-deps)")
  return()
endif()

set(js ${PROJECT_SOURCE_DIR}/hosts/js)
# Where the package says its project lives (package.json's homepage,
# repository and bugs).
set(EWMIX_HOMEPAGE_URL "https://github.com/ewmix/ewmix" CACHE STRING
    "The project's home page, named by the npm package")
configure_file(${js}/package.json.in ${EWMIX_NPM_STAGE}/package.json @ONLY)
# The package's ES module and its CommonJS twin, their declarations, the
# module's bytes and the input rules as modules (stage_package.mjs).
set(ewmix_npm_files)
foreach(file IN ITEMS index.js index.cjs index.d.ts index.d.cts wasm-bytes.js wasm-bytes.cjs
                      input-rules.js input-rules.cjs ewmix.wasm README.md LICENSE)
  list(APPEND ewmix_npm_files ${EWMIX_NPM_STAGE}/${file})
endforeach()
set(EWMIX_NPM_FILES ${ewmix_npm_files})
set(ewmix_input_rules ${PROJECT_SOURCE_DIR}/data/input-rules.json)
add_custom_command(OUTPUT ${ewmix_npm_files}
  COMMAND ${EWMIX_NODE} ${js}/stage_package.mjs ${EWMIX_WASM_MODULE} ${ewmix_input_rules}
          ${js}/index.js ${js}/index.d.ts ${EWMIX_NPM_STAGE} ${js}/README.md
          ${PROJECT_SOURCE_DIR}/LICENSE
  DEPENDS ${js}/index.js ${js}/index.d.ts ${js}/README.md ${js}/stage_package.mjs
          ${ewmix_input_rules} ${PROJECT_SOURCE_DIR}/LICENSE ewmix_wasm
  COMMENT "Staging the npm package in ${EWMIX_NPM_STAGE}" VERBATIM)
add_custom_target(npm_package ALL DEPENDS ${ewmix_npm_files})

set(EWMIX_NPM_TARBALL ${EWMIX_PACKAGE_DIR}/ewmix-${PROJECT_VERSION}.tgz)
if(NOT EWMIX_NPM)
  message(WARNING "No npm: the package target cannot pack the npm package (.ci/install-deps)")
  add_custom_target(package
    COMMAND ${CMAKE_COMMAND} -E echo "packing the npm package needs npm (.ci/install-deps)"
    COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
  return()
endif()
add_custom_target(package
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EWMIX_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E env ${EWMIX_NPM_ENV}
          ${EWMIX_NPM} pack --silent --pack-destination ${EWMIX_PACKAGE_DIR}
  WORKING_DIRECTORY ${EWMIX_NPM_STAGE}
  DEPENDS npm_package
  COMMENT "npm package ${EWMIX_NPM_TARBALL}" VERBATIM)
