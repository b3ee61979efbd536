# Tutorial: the game-independent step runner (engine/) and the pulsing finger on upgrade controls.
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_data_controller.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_node.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_system.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_finger.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/tutorial_engine_test.cpp
)
