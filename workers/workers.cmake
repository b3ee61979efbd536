# Harvest workers: hiring and the three worker upgrades; the workers' zone.
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/workers/workers_zone_component.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_upgrade_system.cpp
  ${CMAKE_SOURCE_DIR}/workers/count_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/workers/efficent_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/workers/stack_upgrade.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_workers_test.cpp
)
include(${CMAKE_SOURCE_DIR}/workers/workers_harvest.cmake OPTIONAL)
