ruvo_add_bench(bench_thumbs SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_thumbs.cpp)
target_include_directories(bench_thumbs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
