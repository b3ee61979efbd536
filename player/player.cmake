# Player cloud and water: input and movement, the cloud, the water flask.
add_library(cloudacre_player STATIC
  ${CMAKE_SOURCE_DIR}/player/input_system.cpp
  ${CMAKE_SOURCE_DIR}/player/player_movement_system.cpp
  ${CMAKE_SOURCE_DIR}/player/player_component.cpp
  ${CMAKE_SOURCE_DIR}/player/water_flask_component.cpp
  ${CMAKE_SOURCE_DIR}/player/water_flask_system.cpp
  ${CMAKE_SOURCE_DIR}/player/game_ui_system.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/player_input_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/player_cloud_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/player_flask_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/player_steady_frame_test.cpp
)
