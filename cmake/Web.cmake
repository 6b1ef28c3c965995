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
  lastwall_web_page()
endfunction()

# The page: the game with the same renderer (GLSL ES 3.00 on WebGL 2), the browser's events for
# input (src/render/web/WebMain.cpp), the desktop's glyph atlas (stb_truetype), Web Audio for
# sound. The data files are packed into lastwall.data at /data, the fonts the build cut down to
# the game's characters (cmake/Fonts.cmake) at /fonts.
function(lastwall_web_page)
  set(render ${CMAKE_SOURCE_DIR}/src/render)
  add_executable(lastwall_page
    ${render}/web/WebMain.cpp ${render}/TextAtlas.cpp
    ${render}/GameView.cpp ${render}/GlShader.cpp ${render}/Image.cpp ${render}/Meshes.cpp
    ${render}/Renderer.cpp ${render}/RigPoser.cpp ${render}/SpriteDrawings.cpp ${render}/UiRenderer.cpp)
  set_target_properties(lastwall_page PROPERTIES OUTPUT_NAME lastwall RUNTIME_OUTPUT_DIRECTORY
                        ${CMAKE_BINARY_DIR}/site)
  target_compile_options(lastwall_page PRIVATE ${LASTWALL_WARNINGS})
  # Debian's header-only stb, and the page's stand-in for zlib (stored PNG streams).
  file(MAKE_DIRECTORY ${LASTWALL_WEB_INCLUDE}/page)
  if(NOT EXISTS ${LASTWALL_WEB_INCLUDE}/page/stb)
    file(CREATE_LINK /usr/include/stb ${LASTWALL_WEB_INCLUDE}/page/stb SYMBOLIC)
  endif()
  target_include_directories(lastwall_page SYSTEM PRIVATE ${LASTWALL_WEB_INCLUDE}/page ${render}/web/include)
  target_link_libraries(lastwall_page PRIVATE lastwall_app)
  set_source_files_properties(${render}/TextAtlas.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                              COMPILE_DEFINITIONS LASTWALL_FONT_DIR="/fonts")
  add_dependencies(lastwall_page lastwall_fonts)
  # SHELL: keeps each --preload-file with its path (link options are otherwise de-duplicated).
  set(packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
             "SHELL:--preload-file ${LASTWALL_FONT_OUT}@/fonts")
  target_link_options(lastwall_page PRIVATE -sENVIRONMENT=web -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
                      -sEXPORTED_RUNTIME_METHODS=ENV,FS,ccall -sINITIAL_MEMORY=67108864 ${packed})
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET lastwall_page APPEND PROPERTY LINK_DEPENDS ${data_files} ${LASTWALL_FONT_FILES})
  # The page's own files beside what the compiler makes.
  file(GLOB page_files CONFIGURE_DEPENDS ${render}/web/page/*)
  add_custom_command(TARGET lastwall_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${CMAKE_BINARY_DIR}/site/
    COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web-site.py ${CMAKE_BINARY_DIR}/site
    VERBATIM)
endfunction()
