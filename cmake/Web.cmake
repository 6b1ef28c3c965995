# The browser build, with Debian's emscripten (no ports: they would download at build time).
#   emcmake cmake -S . -B build/web -G Ninja && cmake --build build/web
# makes build/web/lastwall_node.js, the headless runner for node, and the page in
# build/web/site/ (see scripts/web.sh, which ./run.sh web calls).

set(LASTWALL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LASTWALL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# glm, nlohmann-json and fmt are header-only (fmt with FMT_HEADER_ONLY); the browser's sysroot
# must not see the rest of /usr/include, so only these three are linked in beside it.
set(LASTWALL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LASTWALL_WEB_INCLUDE})
foreach(lib glm nlohmann fmt)
  if(NOT EXISTS ${LASTWALL_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${LASTWALL_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()
add_library(lastwall_web_headers INTERFACE)
target_include_directories(lastwall_web_headers SYSTEM INTERFACE ${LASTWALL_WEB_INCLUDE})
target_compile_definitions(lastwall_web_headers INTERFACE FMT_HEADER_ONLY=1)
# The game's data errors are reported through exceptions of the JSON reader.
# Routines hand over to each other by tail calls (symmetric transfer), which wasm has as a
# feature of its own.
target_compile_options(lastwall_web_headers INTERFACE -fexceptions -mtail-call)
target_link_options(lastwall_web_headers INTERFACE -fexceptions -mtail-call -sDISABLE_EXCEPTION_CATCHING=0
                    -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576)

function(lastwall_web_targets)
  # The headless runner under node: real files through node's fs (NODERAWFS), so --data-dir,
  # --script and the shipped data/ work as on the desktop.
  add_executable(lastwall_node ${CMAKE_SOURCE_DIR}/src/app/HeadlessMain.cpp)
  target_compile_options(lastwall_node PRIVATE ${LASTWALL_WARNINGS})
  target_link_libraries(lastwall_node PRIVATE lastwall_app)
  target_link_options(lastwall_node PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      -sWASM_ASYNC_COMPILATION=0)
endfunction()
