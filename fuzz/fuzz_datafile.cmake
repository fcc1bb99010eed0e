ruvo_add_fuzz(fuzz_datafile SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_datafile.cpp)
