# The engine layer: one static library.
set(PLATFORM_CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/core/math.cpp
  ${CMAKE_SOURCE_DIR}/platform/scene/transform.cpp
  ${CMAKE_SOURCE_DIR}/platform/scene/component.cpp
  ${CMAKE_SOURCE_DIR}/platform/scene/game_object.cpp
  ${CMAKE_SOURCE_DIR}/platform/scene/scene.cpp
  ${CMAKE_SOURCE_DIR}/platform/routines/scheduler.cpp
  ${CMAKE_SOURCE_DIR}/platform/signals/signal_hub.cpp
  ${CMAKE_SOURCE_DIR}/platform/physics/broad_phase.cpp
  ${CMAKE_SOURCE_DIR}/platform/physics/collider.cpp
  ${CMAKE_SOURCE_DIR}/platform/physics/character_mover.cpp
  ${CMAKE_SOURCE_DIR}/platform/physics/physics_world.cpp
  ${CMAKE_SOURCE_DIR}/platform/input/input_state.cpp
  ${CMAKE_SOURCE_DIR}/platform/input/joystick.cpp
  ${CMAKE_SOURCE_DIR}/platform/loop/engine.cpp
  ${CMAKE_SOURCE_DIR}/platform/loop/frame_pacer.cpp
  ${CMAKE_SOURCE_DIR}/platform/storage/preferences_current.cpp
  ${CMAKE_SOURCE_DIR}/platform/render/camera.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/audio.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/synth.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/openal_audio.cpp
  ${CMAKE_SOURCE_DIR}/platform/links/web_link.cpp
)
set(PLATFORM_CORE_TESTS
  ${CMAKE_SOURCE_DIR}/tests/platform/scene_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/routine_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/event_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/subscription_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/physics_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/broad_phase_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/joystick_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/frame_loop_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/frame_pacer_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/whole_numbers_test.cpp
)
include(${CMAKE_SOURCE_DIR}/platform/CMakeLists_part_a.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/platform/CMakeLists_part_tweens.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/platform/render/render.cmake OPTIONAL)

add_library(cloudacre_platform STATIC
  ${PLATFORM_CORE_SOURCES} ${PLATFORM_A_SOURCES} ${PLATFORM_TWEENS_SOURCES} ${PLATFORM_RENDER_SOURCES})
target_include_directories(cloudacre_platform PUBLIC ${CMAKE_SOURCE_DIR})
# Sound: OpenAL Soft natively, emscripten's own OpenAL (on Web Audio) in the browser.
if(EMSCRIPTEN)
  target_include_directories(cloudacre_platform SYSTEM PUBLIC ${CLOUDACRE_THIRD_PARTY_INCLUDE})
  target_link_options(cloudacre_platform PUBLIC -lopenal)
else()
  find_package(OpenAL REQUIRED)
  target_link_libraries(cloudacre_platform PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json ${OPENAL_LIBRARY})
endif()
