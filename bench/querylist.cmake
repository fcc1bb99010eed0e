ruvo_add_bench(bench_querylist SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_querylist.cpp)
target_link_libraries(bench_querylist PRIVATE ruvo_gui)
# the query list's generated form header lies in the GUI library's build folder
target_include_directories(bench_querylist PRIVATE ${CMAKE_BINARY_DIR}/ruvo_gui_autogen/include)
