# The fonts the game ships: DejaVu Sans (regular and bold) and WenQuanYi Micro Hei, cut down at
# build time to the characters of the text table, the other data files and the texts in code
# (scripts/font-subset.py), into ${CMAKE_BINARY_DIR}/fonts. The desktop reads them from there,
# the page packs them at /fonts. A text with a new character makes them again.
find_program(LASTWALL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT LASTWALL_PYTHON)
  find_program(LASTWALL_PYTHON NAMES python3 REQUIRED)
endif()
set(LASTWALL_FONT_OUT ${CMAKE_BINARY_DIR}/fonts)
set(LASTWALL_FONT_FILES ${LASTWALL_FONT_OUT}/DejaVuSans.ttf ${LASTWALL_FONT_OUT}/DejaVuSans-Bold.ttf
    ${LASTWALL_FONT_OUT}/wqy-microhei.ttf)
file(GLOB_RECURSE LASTWALL_FONT_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.json
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${LASTWALL_FONT_FILES}
  COMMAND ${LASTWALL_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/font-subset.py ${LASTWALL_FONT_OUT}
          ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/src
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/font-subset.py ${LASTWALL_FONT_INPUTS}
  COMMENT "Cutting the fonts down to the game's characters"
  VERBATIM)
add_custom_target(lastwall_fonts DEPENDS ${LASTWALL_FONT_FILES})
