ruvo_add_fuzz(fuzz_olddata SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_olddata.cpp)
