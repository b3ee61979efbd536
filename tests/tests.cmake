# One test program per layer keeps link steps few.
add_executable(platform_tests ${PLATFORM_CORE_TESTS} ${PLATFORM_A_TESTS} ${PLATFORM_TWEENS_TESTS} ${PLATFORM_RENDER_TESTS}
  ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp)
target_include_directories(platform_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(platform_tests PRIVATE cloudacre_platform GTest::gtest_main GTest::gmock)
gtest_discover_tests(platform_tests DISCOVERY_TIMEOUT 60)
include(${CMAKE_SOURCE_DIR}/tests/framework_tests.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/tests/game_tests.cmake OPTIONAL)
if(TARGET cloudacre)
  add_test(NAME cli_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/cli_test.sh $<TARGET_FILE:cloudacre>)
endif()
include(${CMAKE_SOURCE_DIR}/tests/level_tests.cmake OPTIONAL)
