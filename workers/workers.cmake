# Harvest workers: hiring and the three worker upgrades; the workers' zone.
list(APPEND GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/workers/workers_zone_component.cpp
)
include(${CMAKE_SOURCE_DIR}/workers/workers_harvest.cmake OPTIONAL)
