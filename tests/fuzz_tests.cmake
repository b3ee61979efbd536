# The fuzz test: generated saves and levels played on the shipped farm (fixed seed).
add_executable(fuzz_tests ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_test.cpp)
target_link_libraries(fuzz_tests PRIVATE cloudacre_app GTest::gtest_main)
target_compile_definitions(fuzz_tests PRIVATE CLOUDACRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(fuzz_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
foreach(kind Saves Levels)
  add_test(NAME fuzz_${kind} COMMAND fuzz_tests --gtest_filter=FuzzTest.Generated${kind}*)
  set_tests_properties(fuzz_${kind} PROPERTIES TIMEOUT 600 LABELS fuzz
                       ENVIRONMENT "CLOUDACRE_BIN=$<TARGET_FILE:cloudacre>")
endforeach()
