# One test program per layer keeps link steps few.
add_executable(platform_tests ${PLATFORM_CORE_TESTS} ${PLATFORM_A_TESTS} ${PLATFORM_TWEENS_TESTS} ${PLATFORM_RENDER_TESTS})
target_link_libraries(platform_tests PRIVATE cloudacre_platform GTest::gtest_main GTest::gmock)
gtest_discover_tests(platform_tests DISCOVERY_TIMEOUT 60)
include(${CMAKE_SOURCE_DIR}/tests/framework_tests.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/tests/game_tests.cmake OPTIONAL)
