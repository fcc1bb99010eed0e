ruvo_add_bench(bench_trees SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trees.cpp)
