# Upgrades: the upgrade model, the cloud and flask upgrades, the hold-to-open zones.
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/upgrades/upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/cloud_space_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_amount_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_gain_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_flask_upgrade_zone.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/water_flask_upgrade_system.cpp
  ${CMAKE_SOURCE_DIR}/upgrades/open_upgrades_system.cpp
)
