# Money: the balance and its effects (labels, count-up, flying coins).
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/money/money_system.cpp
  ${CMAKE_SOURCE_DIR}/money/ui_money.cpp
  ${CMAKE_SOURCE_DIR}/money/coin_transition_system.cpp
  ${CMAKE_SOURCE_DIR}/money/coin.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/money_system_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/money_coin_test.cpp
)
include(${CMAKE_SOURCE_DIR}/money/money_barn.cmake)
