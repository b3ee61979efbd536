add_executable(farm_bench ${CMAKE_SOURCE_DIR}/bench/farm_bench.cpp)
target_link_libraries(farm_bench PRIVATE cloudacre_app benchmark::benchmark)
target_compile_definitions(farm_bench PRIVATE CLOUDACRE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
add_test(NAME bench_farm_smoke COMMAND farm_bench --benchmark_min_time=0.01 --benchmark_filter=/1$)
