ruvo_add_bench(bench_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_data.cpp)
