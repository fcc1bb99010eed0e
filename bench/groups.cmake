ruvo_add_bench(bench_groups SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_groups.cpp)
