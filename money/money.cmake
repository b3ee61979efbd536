# Money: the balance and its effects (labels, count-up, flying coins); the barn's stack of money
# blocks and their collection by the cloud.
add_library(cloudacre_money STATIC
  ${CMAKE_SOURCE_DIR}/money/money_system.cpp
  ${CMAKE_SOURCE_DIR}/money/ui_money.cpp
  ${CMAKE_SOURCE_DIR}/money/coin_transition_system.cpp
  ${CMAKE_SOURCE_DIR}/money/money_barn.cpp
  ${CMAKE_SOURCE_DIR}/money/money_block.cpp
  ${CMAKE_SOURCE_DIR}/money/money_block_element.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/money_system_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/money_coin_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/barn_stack_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/barn_collect_test.cpp
)
