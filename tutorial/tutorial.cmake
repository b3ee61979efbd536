# Tutorial: the pulsing finger on upgrade controls.
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/tutorial/tutorial_finger.cpp
)
