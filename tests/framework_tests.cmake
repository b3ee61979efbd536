add_executable(framework_tests
  ${CMAKE_SOURCE_DIR}/tests/framework/states_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/bootstrap_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_failure_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_repair_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_crash_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/save_bytes_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/ui_and_utils_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/framework/allocation_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp
)
target_link_libraries(framework_tests PRIVATE cloudacre_framework GTest::gtest_main GTest::gmock)
target_include_directories(framework_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
gtest_discover_tests(framework_tests DISCOVERY_TIMEOUT 60)
