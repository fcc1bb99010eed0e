ruvo_add_bench(bench_groupmatch SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_groupmatch.cpp)
