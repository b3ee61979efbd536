add_executable(level_tests
  ${CMAKE_SOURCE_DIR}/tests/level/level_loader_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/farm_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/texts_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/hostile_save_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/hostile_level_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/level_wiring_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/items_demo_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/farm_feedback_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/session_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/level/autopilot_path_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp
)
target_link_libraries(level_tests PRIVATE cloudacre_app GTest::gtest_main)
target_compile_definitions(level_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(level_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(level_tests DISCOVERY_TIMEOUT 60)
