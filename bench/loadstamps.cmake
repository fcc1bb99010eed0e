ruvo_add_bench(bench_loadstamps SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_loadstamps.cpp ${CMAKE_CURRENT_LIST_DIR}/StatTap.cpp)
# the thread runner of the tests' support folder (header only)
target_include_directories(bench_loadstamps PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_loadstamps PRIVATE ${CMAKE_DL_LIBS})
