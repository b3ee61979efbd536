# Gameplay tests: each subsystem adds its test files to GAME_TESTS in its <folder>.cmake.
if(GAME_TESTS)
  add_executable(game_tests ${GAME_TESTS} ${CMAKE_SOURCE_DIR}/tests/support/alloc_counter.cpp)
  target_link_libraries(game_tests PRIVATE cloudacre_game GTest::gtest_main GTest::gmock)
  target_include_directories(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60)
endif()
