ruvo_add_bench(bench_features SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_features.cpp)
target_include_directories(bench_features PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
