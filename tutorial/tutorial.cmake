# Tutorial: the game-independent step runner (engine/), the game's steps, the pointing arrow with
# its caption and the pulsing finger on upgrade controls.
add_library(cloudacre_tutorial STATIC
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_data_controller.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_node.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/engine/tutorial_system.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/buy_garden_bed_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/buy_worker_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/get_money_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/get_water_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/test_steps.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_arrow.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_finger.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_guide.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_text.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/update_cloud_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/water_gardeb_bed_step.cpp
  ${CMAKE_SOURCE_DIR}/tutorial/worker_sell_step.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/tutorial_arrow_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/tutorial_engine_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/tutorial_test_steps_test.cpp
)
