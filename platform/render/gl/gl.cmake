# The window renderer (OpenGL ES 3.0 through GLFW natively, WebGL 2 through emscripten's GLFW).
# Only window and web programs link it; headless runs use NullRenderer.
set(PLATFORM_GL_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/render/gl/window.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/gl_renderer.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/frame_view.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/frame_gatherer.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/ui_batch.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/gl_programs.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/gl_backend.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/mesh_library.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/shadow_cache.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/atlas.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/gl/text_renderer.cpp
)

# stb comes in through an include folder of our own, filled at configure time.
if(NOT CLOUDACRE_THIRD_PARTY_INCLUDE)
  set(CLOUDACRE_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party_include)
endif()
foreach(header stb_truetype.h stb_image_write.h)
  if(NOT EXISTS /usr/include/stb/${header})
    message(FATAL_ERROR "missing /usr/include/stb/${header}: install libstb-dev")
  endif()
  configure_file(/usr/include/stb/${header} ${CLOUDACRE_THIRD_PARTY_INCLUDE}/stb/${header} COPYONLY)
endforeach()

# The UI font ships with the program under assets/fonts.
set(CLOUDACRE_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(CLOUDACRE_FONT_DIR ${CMAKE_BINARY_DIR}/assets/fonts)
foreach(font ${CLOUDACRE_FONTS})
  if(NOT EXISTS /usr/share/fonts/truetype/dejavu/${font})
    message(FATAL_ERROR "missing /usr/share/fonts/truetype/dejavu/${font}: install fonts-dejavu-core")
  endif()
  configure_file(/usr/share/fonts/truetype/dejavu/${font} ${CLOUDACRE_FONT_DIR}/${font} COPYONLY)
endforeach()

# The characters the game draws text with, from assets/fonts/glyphs.txt: the text renderer bakes
# exactly these (a list compiled into it), and the web page ships the fonts cut down to them.
set(CLOUDACRE_GLYPH_LIST ${CMAKE_SOURCE_DIR}/assets/fonts/glyphs.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CLOUDACRE_GLYPH_LIST})
file(STRINGS ${CLOUDACRE_GLYPH_LIST} glyph_lines)
set(glyph_ranges "")
set(CLOUDACRE_GLYPH_UNICODES "")
foreach(line IN LISTS glyph_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[^ \t]+" entries "${line}")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^U\\+[0-9A-Fa-f]+(-[0-9A-Fa-f]+)?$")
      message(FATAL_ERROR "${CLOUDACRE_GLYPH_LIST}: \"${entry}\" is not U+XXXX or U+XXXX-YYYY")
    endif()
    # (A group that took no part in the match may keep an earlier match's value.)
    string(REGEX REPLACE "^U\\+([0-9A-Fa-f]+).*" "\\1" first "${entry}")
    set(last ${first})
    if(entry MATCHES "-([0-9A-Fa-f]+)$")
      set(last ${CMAKE_MATCH_1})
    endif()
    math(EXPR first_n "0x${first}")
    math(EXPR last_n "0x${last}")
    if(last_n LESS first_n OR last_n GREATER 1114111 OR first_n LESS 32)
      message(FATAL_ERROR "${CLOUDACRE_GLYPH_LIST}: \"${entry}\" is not a range of printable characters")
    endif()
    string(APPEND glyph_ranges "    {0x${first}, 0x${last}},\n")
    list(APPEND CLOUDACRE_GLYPH_UNICODES ${entry})
  endforeach()
endforeach()
if(glyph_ranges STREQUAL "")
  message(FATAL_ERROR "${CLOUDACRE_GLYPH_LIST} lists no characters")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/platform/render/gl/glyph_set.inc
     CONTENT "// Generated from assets/fonts/glyphs.txt: the ranges of characters the text renderer bakes.\n${glyph_ranges}")
string(REPLACE ";" "," CLOUDACRE_GLYPH_UNICODES "${CLOUDACRE_GLYPH_UNICODES}")

# The fonts cut down to those characters (fonttools' pyftsubset), without hinting, layout tables
# or the kerning that the text renderer does not use, keeping the fonts' copyright and licence
# names. The web page ships these; natively they are built for the renderer's tests, which check
# that they draw exactly what the full fonts draw.
find_program(CLOUDACRE_PYFTSUBSET pyftsubset)
set(CLOUDACRE_SUBSET_FONT_DIR ${CMAKE_BINARY_DIR}/subset_fonts)
if(CLOUDACRE_PYFTSUBSET)
  set(subset_fonts "")
  foreach(font ${CLOUDACRE_FONTS})
    # (Ninja makes an output's folder itself; Make does not.)
    add_custom_command(OUTPUT ${CLOUDACRE_SUBSET_FONT_DIR}/${font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CLOUDACRE_SUBSET_FONT_DIR}
      COMMAND ${CLOUDACRE_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${font}
              --unicodes=${CLOUDACRE_GLYPH_UNICODES} --no-ignore-missing-unicodes
              --no-hinting --layout-features= --name-IDs=0,1,2,3,4,5,6,13,14
              --drop-tables+=kern,GPOS,GSUB,GDEF,MATH,FFTM,gasp
              --output-file=${CLOUDACRE_SUBSET_FONT_DIR}/${font}
      DEPENDS /usr/share/fonts/truetype/dejavu/${font} ${CLOUDACRE_GLYPH_LIST}
      COMMENT "Cutting ${font} down to the characters of assets/fonts/glyphs.txt"
      VERBATIM)
    list(APPEND subset_fonts ${CLOUDACRE_SUBSET_FONT_DIR}/${font})
  endforeach()
  add_custom_target(cloudacre_subset_fonts DEPENDS ${subset_fonts})
  set(CLOUDACRE_SUBSET_FONT_FILES ${subset_fonts})
elseif(EMSCRIPTEN)
  message(FATAL_ERROR "the web build cuts its fonts down with pyftsubset: install fonttools")
endif()

add_library(cloudacre_gl STATIC ${PLATFORM_GL_SOURCES})
target_link_libraries(cloudacre_gl PUBLIC cloudacre_platform)
target_include_directories(cloudacre_gl SYSTEM PRIVATE ${CLOUDACRE_THIRD_PARTY_INCLUDE})
target_include_directories(cloudacre_gl PRIVATE ${CMAKE_BINARY_DIR}/generated)
if(EMSCRIPTEN)
  # The page is built for size (-Oz, top-level CMakeLists.txt), but the start-up bakers (sprites,
  # cloud faces, glyph distance fields) stay at -O3: they are most of the time to the first frame,
  # and -Oz makes them about 1.4 times slower, for 4 KB.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/render/gl/atlas.cpp
    ${CMAKE_SOURCE_DIR}/platform/render/gl/text_renderer.cpp PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:Release>:-O3>")
  # The page's fonts are the cut-down ones.
  add_dependencies(cloudacre_gl cloudacre_subset_fonts)
  target_link_options(cloudacre_gl PUBLIC
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    "SHELL:--preload-file ${CLOUDACRE_SUBSET_FONT_DIR}@/assets/fonts")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CLOUDACRE_GLFW REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(CLOUDACRE_GLES REQUIRED IMPORTED_TARGET glesv2)
  target_link_libraries(cloudacre_gl PUBLIC PkgConfig::CLOUDACRE_GLFW PkgConfig::CLOUDACRE_GLES)
endif()

# The renderer's own tests: drawing in a hidden window (render_gl_tests), and the front end that
# needs no window (render_frame_tests); tests/tests.cmake makes the programs.
set(PLATFORM_GL_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/render_gl_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_atlas_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/text_renderer_test.cpp
)
set(PLATFORM_GL_FRAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/render_frame_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_shadow_cache_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_ui_batch_test.cpp
)
