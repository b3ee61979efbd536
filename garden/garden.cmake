# Garden beds and crops: the bed and field components, buying, watering and growth, the crop
# blocks of a harvest, and the farm's start-up and restore.
add_library(cloudacre_garden STATIC
  ${CMAKE_SOURCE_DIR}/garden/culture_garden.cpp
  ${CMAKE_SOURCE_DIR}/garden/garden_bed_buy_system.cpp
  ${CMAKE_SOURCE_DIR}/garden/garden_bed_component.cpp
  ${CMAKE_SOURCE_DIR}/garden/garden_bed_watering_system.cpp
  ${CMAKE_SOURCE_DIR}/garden/garden_ben_culture_growth_system.cpp
  ${CMAKE_SOURCE_DIR}/garden/growth_system.cpp
  ${CMAKE_SOURCE_DIR}/garden/image_filler.cpp
  ${CMAKE_SOURCE_DIR}/garden/initialize_index_garden_bed_system.cpp
  ${CMAKE_SOURCE_DIR}/garden/nearest_bed_search.cpp
  ${CMAKE_SOURCE_DIR}/garden/plant_block.cpp
  ${CMAKE_SOURCE_DIR}/garden/tutorial_completion.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/garden_bed_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/garden_buy_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/garden_watering_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/garden_startup_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/nearest_bed_search_test.cpp
)
