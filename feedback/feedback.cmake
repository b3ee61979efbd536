# Feedback: haptics, the sound and haptics settings, and the game's sound.
add_library(cloudacre_feedback STATIC
  ${CMAKE_SOURCE_DIR}/feedback/vibration_system.cpp
  ${CMAKE_SOURCE_DIR}/feedback/settings_data.cpp
  ${CMAKE_SOURCE_DIR}/feedback/settings_ui.cpp
  ${CMAKE_SOURCE_DIR}/feedback/open_url_button_component.cpp
  ${CMAKE_SOURCE_DIR}/feedback/settings_screen.cpp
  ${CMAKE_SOURCE_DIR}/feedback/welcome_back_screen.cpp
  ${CMAKE_SOURCE_DIR}/feedback/sound_bank.cpp
  ${CMAKE_SOURCE_DIR}/feedback/sound_system.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/feedback_vibration_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/feedback_settings_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/feedback_sound_test.cpp
)
