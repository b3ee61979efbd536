# The level: builds the farm scene (and the item demonstration's) from the level file.
add_library(cloudacre_level STATIC
  ${CMAKE_SOURCE_DIR}/level/spine_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/json_reader.cpp
  ${CMAKE_SOURCE_DIR}/level/level_loader.cpp
  ${CMAKE_SOURCE_DIR}/level/props.cpp
  ${CMAKE_SOURCE_DIR}/level/farm_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/economy_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/water_workers_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/items_demo_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/settings_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/away_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/tutorial_builder.cpp
)
target_link_libraries(cloudacre_level PUBLIC cloudacre_game)
set(LEVEL_TESTS
  ${CMAKE_SOURCE_DIR}/tests/level/level_loader_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/farm_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/texts_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/hostile_save_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/hostile_level_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/level_wiring_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/items_demo_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/farm_feedback_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/session_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/catch_up_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/kill_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/autopilot_path_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/tutorial_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/water_workers_farm_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/farm_goals_test.cpp
)
