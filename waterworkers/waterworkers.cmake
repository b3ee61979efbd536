# Water workers: the workers that water dry beds and refill at home, and the zones that sell and
# level them.
add_library(cloudacre_waterworkers STATIC
  ${CMAKE_SOURCE_DIR}/waterworkers/water_worker_component.cpp
  ${CMAKE_SOURCE_DIR}/waterworkers/water_worker_zone.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/water_worker_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/water_worker_zone_test.cpp
)
