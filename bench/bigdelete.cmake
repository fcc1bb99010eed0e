ruvo_add_bench(bench_bigdelete SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_bigdelete.cpp)
target_link_libraries(bench_bigdelete PRIVATE ruvo_gui)
# the result form's generated header lies in the GUI library's build folder
target_include_directories(bench_bigdelete PRIVATE ${CMAKE_BINARY_DIR}/ruvo_gui_autogen/include)
