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
if(TARGET cloudacre)
  add_test(NAME farm_autopilot_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/tests/cli/farm_run_test.sh $<TARGET_FILE:cloudacre>)
endif()

# The window build under Xvfb, and the web build in headless Chromium. The browser test builds the
# web version first (scripts/build-web.sh into build-web/, incremental): allow for a cold build.
if(TARGET cloudacre)
  add_test(NAME window_end_to_end
           COMMAND ${CMAKE_SOURCE_DIR}/tests/window/window_test.sh $<TARGET_FILE:cloudacre> ${CMAKE_BINARY_DIR}/window_test.png)
  set_tests_properties(window_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
find_program(CLOUDACRE_EMCC emcc)
find_program(CLOUDACRE_NODE node)
find_program(CLOUDACRE_CHROMIUM NAMES chromium chromium-browser)
if(CLOUDACRE_EMCC AND CLOUDACRE_NODE AND CLOUDACRE_CHROMIUM)
  add_test(NAME browser_end_to_end COMMAND ${CMAKE_SOURCE_DIR}/web/tests/run_browser_test.sh)
  set_tests_properties(browser_end_to_end PROPERTIES TIMEOUT 1800 ENVIRONMENT "CHROMIUM=${CLOUDACRE_CHROMIUM}")
else()
  message(STATUS "browser test left out: it needs emcc, node and chromium")
endif()
