ruvo_add_bench(bench_renode SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_renode.cpp)
