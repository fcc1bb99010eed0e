ruvo_add_bench(bench_loadcheck SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_loadcheck.cpp ${CMAKE_CURRENT_LIST_DIR}/StatTap.cpp)
target_link_libraries(bench_loadcheck PRIVATE ruvo_gui ${CMAKE_DL_LIBS})
# the result form's generated header and the thread runner of the tests' support folder
target_include_directories(bench_loadcheck PRIVATE ${CMAKE_BINARY_DIR}/ruvo_gui_autogen/include ${CMAKE_SOURCE_DIR}/tests)
