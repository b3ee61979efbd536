# The game framework: start-up, states and phases, records and persistence, signals, UI screens.
set(FRAMEWORK_SOURCES
  ${CMAKE_SOURCE_DIR}/framework/bootstrap/bootstrap.cpp
  ${CMAKE_SOURCE_DIR}/framework/data/game_data.cpp
  ${CMAKE_SOURCE_DIR}/framework/data/save_extension.cpp
  ${CMAKE_SOURCE_DIR}/framework/data/save_repair.cpp
  ${CMAKE_SOURCE_DIR}/framework/installers/camera_installer.cpp
  ${CMAKE_SOURCE_DIR}/framework/installers/game_state_installer.cpp
  ${CMAKE_SOURCE_DIR}/framework/installers/injections_installer.cpp
  ${CMAKE_SOURCE_DIR}/framework/installers/player_data_installer.cpp
  ${CMAKE_SOURCE_DIR}/framework/states/game_state.cpp
  ${CMAKE_SOURCE_DIR}/framework/states/game_state_component.cpp
  ${CMAKE_SOURCE_DIR}/framework/states/game_state_id.cpp
  ${CMAKE_SOURCE_DIR}/framework/bootstrap/transition_to_next_state_system.cpp
  ${CMAKE_SOURCE_DIR}/framework/ui/save_notice.cpp
  ${CMAKE_SOURCE_DIR}/framework/ui/catch_up_progress.cpp
  ${CMAKE_SOURCE_DIR}/framework/ui/ui_manager.cpp
  ${CMAKE_SOURCE_DIR}/framework/ui/ui_screen.cpp
)
set(FRAMEWORK_TESTS
  ${CMAKE_SOURCE_DIR}/tests/framework/states_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/bootstrap_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_failure_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_repair_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_crash_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_bytes_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/ui_and_utils_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/allocation_test.cpp
)
add_library(cloudacre_framework STATIC ${FRAMEWORK_SOURCES})
target_link_libraries(cloudacre_framework PUBLIC cloudacre_platform)
