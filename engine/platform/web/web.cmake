# The browser build (emcmake cmake, scripts/build Web): what stands in for
# the desktop's system libraries. Included by the top-level CMakeLists.txt
# before any find_package when the compiler is emscripten.
#
# - Header-only libraries (GLM, nlohmann/json, stb) come from Debian's
#   /usr/include, but that folder cannot be on the include path (its C
#   library headers are not emscripten's), so only their own folders are
#   linked into an include folder of the build.
# - GL is WebGL 2 through emscripten's GLES 3 headers (include/epoxy/gl.h).
# - No threads: the outside services' stand-ins run their work on the main
#   thread, so the page needs no cross-origin isolation and any static host
#   serves it.
# - And with exceptions: the game catches its parsers' errors.

set(SWARMWAY_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SWARMWAY_WEB_INCLUDE})
foreach(lib glm nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "web build: /usr/include/${lib} is missing (scripts/install-deps)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${SWARMWAY_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${SWARMWAY_WEB_INCLUDE})
# What emscripten's libc++ lacks of C++20 (libcxx/README.md), ahead of it.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/libcxx)

# find_package(nlohmann_json) finds this header-only stand-in.
set(_config ${CMAKE_BINARY_DIR}/web-find/nlohmann_json)
file(WRITE ${_config}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SWARMWAY_WEB_INCLUDE})\n"
  "endif()\n")
file(WRITE ${_config}/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT FALSE)\n")
set(nlohmann_json_DIR ${_config} CACHE PATH "" FORCE)

add_library(sw_web_gl INTERFACE)
target_include_directories(sw_web_gl INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include)

# The game catches what its parsers throw (a bad settings file or save is
# one error line, not a crash); emscripten's default would abort on a throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Where scripts/build Web puts the page.
set(SWARMWAY_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the browser build's page is written to")

# sw_web_page(<target>): links <target> as the page's program (swarmway.js,
# swarmway.wasm) into SWARMWAY_WEB_OUT, and adds <target>_page, which writes
# the rest of the page beside it (make_page.py): swarmway.data (the assets
# and the font cut down to the texts' characters), index.html, the manifest,
# the icons, the service worker and the audio worklet, each also as .br and
# .gz where that is smaller.
function(sw_web_page target)
  set(web ${SWARMWAY_ROOT}/engine/platform/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SWARMWAY_WEB_OUT})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=[FS]
    -lidbfs.js
    "SHELL:--pre-js ${web}/web_pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/web_pre.js)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${SWARMWAY_ROOT}/assets/*)
  file(GLOB page_files CONFIGURE_DEPENDS ${web}/page/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${web}/make_page.py --out ${SWARMWAY_WEB_OUT}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${target} ${web}/make_page.py ${page_files} ${assets} ${SWARMWAY_ROOT}/docs/screenshots/02_gates.png
    COMMENT "Writing the page: asset pack, font subset, icons, service worker, compressed copies"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${stamp})
endfunction()
