# Render (platform/render/): the data components (cameras, materials, renderers, effects, UI) and
# the null renderer, part of the platform library in every build. The OpenGL ES renderer lives in
# gl/gl.cmake and is linked only into window and web programs.
list(APPEND PLATFORM_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/render/camera.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/material.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/mesh_renderer.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/particle_system.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/animator.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/follow_camera.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/screen_clamp.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/hover_lift.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/canvas.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/text_label.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/image.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/button.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/joystick_renderer.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/renderer.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/draw_registry.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/particle_simulation.cpp
)
list(APPEND PLATFORM_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/render_material_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_ui_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_text_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_camera_rig_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_label_place_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_effects_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/render_draw_registry_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/particle_simulation_test.cpp
)
