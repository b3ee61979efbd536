# The engine layer (platform/): one static library. Its modules, one subfolder each: scene,
# routines, signals, physics, input, the frame loop, storage, serialization, log, random numbers,
# resources, analytics and haptics, sound, web links, tweens, and render (render/render.cmake,
# with the window renderer in render/gl/gl.cmake).
set(PLATFORM_SOURCES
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
  ${CMAKE_SOURCE_DIR}/platform/time/time.cpp
  ${CMAKE_SOURCE_DIR}/platform/loop/engine.cpp
  ${CMAKE_SOURCE_DIR}/platform/loop/frame_pacer.cpp
  ${CMAKE_SOURCE_DIR}/platform/loop/wall_clock.cpp
  ${CMAKE_SOURCE_DIR}/platform/storage/preferences_current.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/audio.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/synth.cpp
  ${CMAKE_SOURCE_DIR}/platform/audio/openal_audio.cpp
  ${CMAKE_SOURCE_DIR}/platform/links/web_link.cpp
  ${CMAKE_SOURCE_DIR}/platform/log/log.cpp
  ${CMAKE_SOURCE_DIR}/platform/random/random.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/base64.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/cbor_writer.cpp
  ${CMAKE_SOURCE_DIR}/platform/serialization/cbor_shape.cpp
  ${CMAKE_SOURCE_DIR}/platform/storage/memory_preferences.cpp
  ${CMAKE_SOURCE_DIR}/platform/resources/resources.cpp
  ${CMAKE_SOURCE_DIR}/platform/feedback/analytics.cpp
  ${CMAKE_SOURCE_DIR}/platform/feedback/haptics.cpp
)
if(EMSCRIPTEN)
  # The browser keeps preferences in localStorage; there is no SQLite in the web build.
  list(APPEND PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/storage/web_preferences.cpp)
else()
  list(APPEND PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/storage/sqlite_preferences.cpp)
endif()
list(APPEND PLATFORM_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/tweens/ease.cpp
  ${CMAKE_SOURCE_DIR}/platform/tweens/tween_manager.cpp
)

# tween_alloc_test.cpp replaces the global operator new (counting only inside its own test,
# plain malloc/free otherwise); no other test file may replace it in the same program.
set(PLATFORM_TESTS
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
  ${CMAKE_SOURCE_DIR}/tests/platform/math_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/base64_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/record_io_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/serialization_alloc_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/preferences_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/preferences_readonly_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/log_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/random_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/feedback_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/ease_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/tween_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/tween_alloc_test.cpp
)

# The render data components and the null renderer (every build) add to both lists; the window
# renderer is a library of its own.
include(${CMAKE_SOURCE_DIR}/platform/render/render.cmake)

add_library(cloudacre_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(cloudacre_platform PUBLIC ${CMAKE_SOURCE_DIR})
# Sound: OpenAL Soft natively, emscripten's own OpenAL (on Web Audio) in the browser.
if(EMSCRIPTEN)
  target_include_directories(cloudacre_platform SYSTEM PUBLIC ${CLOUDACRE_THIRD_PARTY_INCLUDE})
  target_link_options(cloudacre_platform PUBLIC -lopenal)
else()
  find_package(OpenAL REQUIRED)
  target_link_libraries(cloudacre_platform PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json ${OPENAL_LIBRARY})
endif()

include(${CMAKE_SOURCE_DIR}/platform/render/gl/gl.cmake)
