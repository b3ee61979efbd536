# The program and the layers above the framework.
add_library(cloudacre_level STATIC
  ${CMAKE_SOURCE_DIR}/level/spine_builder.cpp
  ${CMAKE_SOURCE_DIR}/level/json_reader.cpp
  ${CMAKE_SOURCE_DIR}/level/level_loader.cpp
)
target_link_libraries(cloudacre_level PUBLIC cloudacre_game)

add_library(cloudacre_app STATIC
  ${CMAKE_SOURCE_DIR}/app/options.cpp
  ${CMAKE_SOURCE_DIR}/app/data_dir.cpp
  ${CMAKE_SOURCE_DIR}/app/session.cpp
  ${CMAKE_SOURCE_DIR}/app/print_save.cpp
  ${CMAKE_SOURCE_DIR}/app/input_script.cpp
)
target_link_libraries(cloudacre_app PUBLIC cloudacre_level)

add_executable(cloudacre ${CMAKE_SOURCE_DIR}/app/main_native.cpp)
target_link_libraries(cloudacre PRIVATE cloudacre_app)
