# Items: definitions, items and the inventory, the loading system and the demonstration screen.
add_library(cloudacre_items STATIC
  ${CMAKE_SOURCE_DIR}/items/item_config.cpp
  ${CMAKE_SOURCE_DIR}/items/item.cpp
  ${CMAKE_SOURCE_DIR}/items/items_inventory.cpp
  ${CMAKE_SOURCE_DIR}/items/item_loading_system.cpp
  ${CMAKE_SOURCE_DIR}/items/items_demo.cpp
  ${CMAKE_SOURCE_DIR}/items/item_view.cpp
)
list(APPEND GAME_TESTS
  ${CMAKE_SOURCE_DIR}/tests/game/items_test.cpp
)
