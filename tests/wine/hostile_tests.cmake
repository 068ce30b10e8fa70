# Hostile headers, sizes and null pointers through the compression manager,
# every answer and every byte of the caller's memory checked.
add_executable(hostile_headers_test hostile_headers_test.cpp hostile_guarded_memory.cpp)
target_link_libraries(hostile_headers_test PRIVATE zodazi_options wine_test_support)
add_test(NAME hostile_headers COMMAND hostile_headers_test $<TARGET_FILE:zodazi>)
set_tests_properties(hostile_headers PROPERTIES TIMEOUT 60)
