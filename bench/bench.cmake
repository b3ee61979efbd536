# The benchmarks (Google Benchmark): a save and a load, a farm frame per farm size and an hour of
# play, the harvest loop. They must keep running: short smoke runs are part of the tests.
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(NOTICE "Cloudacre: the benchmarks are left out: Google Benchmark was not found (apt-get install libbenchmark-dev)")
  return()
endif()

add_executable(save_bench ${CMAKE_SOURCE_DIR}/bench/save_bench.cpp)
target_link_libraries(save_bench PRIVATE cloudacre_framework benchmark::benchmark)
add_test(NAME bench_save_smoke COMMAND save_bench --benchmark_min_time=0.01)

add_executable(farm_bench ${CMAKE_SOURCE_DIR}/bench/farm_bench.cpp)
target_link_libraries(farm_bench PRIVATE cloudacre_app benchmark::benchmark)
target_compile_definitions(farm_bench PRIVATE CLOUDACRE_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
add_test(NAME bench_farm_smoke COMMAND farm_bench --benchmark_min_time=0.01 --benchmark_filter=/1$)

add_executable(harvest_bench ${CMAKE_SOURCE_DIR}/bench/harvest_bench.cpp)
target_link_libraries(harvest_bench PRIVATE cloudacre_app benchmark::benchmark)
target_compile_definitions(harvest_bench PRIVATE CLOUDACRE_BENCH_LEVELS="${CMAKE_SOURCE_DIR}/bench/levels")
add_test(NAME bench_harvest_smoke COMMAND harvest_bench --benchmark_filter=/30/10/)
set_tests_properties(bench_harvest_smoke PROPERTIES ENVIRONMENT "CLOUDACRE_BENCH_FRAMES=120")

# The drawing benchmark's frame probe (bench/render_bench.sh preloads it into a window build).
if(NOT EMSCRIPTEN)
  add_library(render_probe MODULE ${CMAKE_SOURCE_DIR}/bench/render_probe.cpp)
  set_target_properties(render_probe PROPERTIES PREFIX "lib")
  target_link_libraries(render_probe PRIVATE ${CMAKE_DL_LIBS})
endif()
