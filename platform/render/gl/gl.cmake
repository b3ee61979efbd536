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
set(CLOUDACRE_FONT_DIR ${CMAKE_BINARY_DIR}/assets/fonts)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS /usr/share/fonts/truetype/dejavu/${font})
    message(FATAL_ERROR "missing /usr/share/fonts/truetype/dejavu/${font}: install fonts-dejavu-core")
  endif()
  configure_file(/usr/share/fonts/truetype/dejavu/${font} ${CLOUDACRE_FONT_DIR}/${font} COPYONLY)
endforeach()

add_library(cloudacre_gl STATIC ${PLATFORM_GL_SOURCES})
target_link_libraries(cloudacre_gl PUBLIC cloudacre_platform)
target_include_directories(cloudacre_gl SYSTEM PRIVATE ${CLOUDACRE_THIRD_PARTY_INCLUDE})
if(EMSCRIPTEN)
  target_link_options(cloudacre_gl PUBLIC
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    "SHELL:--preload-file ${CLOUDACRE_FONT_DIR}@/assets/fonts")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CLOUDACRE_GLFW REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(CLOUDACRE_GLES REQUIRED IMPORTED_TARGET glesv2)
  target_link_libraries(cloudacre_gl PUBLIC PkgConfig::CLOUDACRE_GLFW PkgConfig::CLOUDACRE_GLES)
endif()

# A small scene drawn in code, to look at the renderer on its own.
add_executable(render_demo ${CMAKE_SOURCE_DIR}/platform/render/gl/demo_main.cpp)
target_link_libraries(render_demo PRIVATE cloudacre_gl)
if(EMSCRIPTEN)
  set_target_properties(render_demo PROPERTIES SUFFIX ".js")
  target_link_options(render_demo PRIVATE -sALLOW_MEMORY_GROWTH=1)
endif()

# The renderer's own tests draw in a hidden window (run them under xvfb-run; without a display
# they skip). Defined once the test setup of the top-level file has run.
function(cloudacre_add_render_gl_tests)
  if(CLOUDACRE_TESTS AND NOT EMSCRIPTEN AND TARGET GTest::gtest_main)
    add_executable(render_gl_tests ${CMAKE_SOURCE_DIR}/tests/platform/render_gl_test.cpp)
    target_link_libraries(render_gl_tests PRIVATE cloudacre_gl GTest::gtest_main)
    # Without a display of its own, the tests draw on a virtual one.
    find_program(CLOUDACRE_XVFB_RUN xvfb-run)
    if(CLOUDACRE_XVFB_RUN)
      set_target_properties(render_gl_tests PROPERTIES CROSSCOMPILING_EMULATOR
                            "${CLOUDACRE_XVFB_RUN};-a;-s;-screen 0 1080x1920x24")
    endif()
    gtest_discover_tests(render_gl_tests DISCOVERY_TIMEOUT 120)

    # The front end (gathering, UI quads) needs no window; with the game built, it is also tested
    # on the shipped farm.
    add_executable(render_frame_tests
      ${CMAKE_SOURCE_DIR}/tests/platform/render_frame_test.cpp
      ${CMAKE_SOURCE_DIR}/tests/platform/render_ui_batch_test.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp)
    target_include_directories(render_frame_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(render_frame_tests PRIVATE cloudacre_gl GTest::gtest_main)
    if(TARGET cloudacre_app)
      target_sources(render_frame_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/render_farm_frame_test.cpp)
      target_link_libraries(render_frame_tests PRIVATE cloudacre_app)
      target_compile_definitions(render_frame_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
    gtest_discover_tests(render_frame_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL cloudacre_add_render_gl_tests)
