ruvo_add_bench(bench_datafile SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_datafile.cpp)
