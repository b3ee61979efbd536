# Upgrades: the upgrade model, the cloud and flask upgrades, the hold-to-open zones.
add_library(cloudacre_upgrades STATIC
  ${CMAKE_SOURCE_DIR}/upgrades/upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/cloud_space_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_amount_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_gain_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_flask_upgrade_zone.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_flask_upgrade_system.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/open_upgrades_system.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_model_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_water_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_max_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_panels_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/economy_steady_frame_test.cpp
)
