# The program: command line, data dir, the session (engine, stores, scene), headless runs, the
# autopilot, and the native and web entry points; the renderer's demonstration program.
add_library(cloudacre_app STATIC
  ${CMAKE_SOURCE_DIR}/app/options.cpp
  ${CMAKE_SOURCE_DIR}/app/data_dir.cpp
  ${CMAKE_SOURCE_DIR}/app/session.cpp
  ${CMAKE_SOURCE_DIR}/app/catch_up.cpp
  ${CMAKE_SOURCE_DIR}/app/print_save.cpp
  ${CMAKE_SOURCE_DIR}/app/input_script.cpp
  ${CMAKE_SOURCE_DIR}/app/autopilot.cpp
  ${CMAKE_SOURCE_DIR}/app/autopilot_path.cpp
)
target_link_libraries(cloudacre_app PUBLIC cloudacre_level)

if(EMSCRIPTEN)
  add_executable(cloudacre ${CMAKE_SOURCE_DIR}/app/main_web.cpp)
  target_link_libraries(cloudacre PRIVATE cloudacre_app cloudacre_gl)
  set_target_properties(cloudacre PROPERTIES SUFFIX ".js")
  target_link_options(cloudacre PRIVATE -sALLOW_MEMORY_GROWTH=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels")
  # The level files and the fonts are packed into cloudacre.data at link time: a change relinks.
  file(GLOB cloudacre_level_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/*)
  set_property(TARGET cloudacre APPEND PROPERTY LINK_DEPENDS ${cloudacre_level_files} ${CLOUDACRE_SUBSET_FONT_FILES})
else()
  add_executable(cloudacre ${CMAKE_SOURCE_DIR}/app/main_native.cpp ${CMAKE_SOURCE_DIR}/app/window_runner.cpp)
  target_link_libraries(cloudacre PRIVATE cloudacre_app cloudacre_gl)
endif()

# A small scene drawn in code, to look at the window renderer on its own (over the engine alone).
add_executable(render_demo ${CMAKE_SOURCE_DIR}/app/render_demo_main.cpp)
target_link_libraries(render_demo PRIVATE cloudacre_gl)
if(EMSCRIPTEN)
  set_target_properties(render_demo PROPERTIES SUFFIX ".js")
  target_link_options(render_demo PRIVATE -sALLOW_MEMORY_GROWTH=1)
  # The fonts are packed into its .data at link time.
  set_property(TARGET render_demo APPEND PROPERTY LINK_DEPENDS ${CLOUDACRE_SUBSET_FONT_FILES})
endif()

# The program finds its assets next to itself.
add_custom_target(cloudacre_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets)
add_dependencies(cloudacre cloudacre_assets)
