ruvo_add_bench(bench_datafile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_datafile.cpp)
# the thread runner of the tests' support folder (header only)
target_include_directories(bench_datafile PRIVATE ${CMAKE_SOURCE_DIR}/tests)
