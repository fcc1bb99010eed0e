ruvo_add_bench(bench_filemodes SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_filemodes.cpp)
