# Harvest workers: behaviour, movement, animations, scythe, backpack and selling; hiring and the
# three worker upgrades; the workers' zone.
add_library(cloudacre_workers STATIC
  ${CMAKE_SOURCE_DIR}/workers/workers_zone_component.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_upgrade_system.cpp
  ${CMAKE_SOURCE_DIR}/workers/count_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/workers/efficent_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/workers/stack_upgrade.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_component.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_movement.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_animations.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_scythe.cpp
  ${CMAKE_SOURCE_DIR}/workers/worker_backpack.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/upgrade_workers_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/harvest_hit_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/harvest_claim_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/worker_behaviour_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/worker_movement_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/worker_backpack_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/worker_steady_frame_test.cpp
)
