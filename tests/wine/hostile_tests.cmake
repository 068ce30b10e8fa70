# Hostile headers, sizes and null pointers through the compression manager,
# every answer and every byte of the caller's memory checked.
add_executable(hostile_headers_test hostile_headers_test.cpp hostile_guarded_memory.cpp)
target_link_libraries(hostile_headers_test PRIVATE zodazi_options wine_test_support)
add_test(NAME hostile_headers COMMAND hostile_headers_test $<TARGET_FILE:zodazi>)
set_tests_properties(hostile_headers PROPERTIES TIMEOUT 60)

# Careless callers: output buffers of their short biSizeImage, short headers
# and ICOPEN records, partial EX rectangles, each block flush against a
# no-access page.
add_executable(careless_caller_test careless_caller_test.cpp hostile_guarded_memory.cpp)
target_link_libraries(careless_caller_test PRIVATE zodazi_options wine_test_support)
add_test(NAME careless_callers COMMAND careless_caller_test $<TARGET_FILE:zodazi>)
set_tests_properties(careless_callers PROPERTIES TIMEOUT 60)

# A fault in the caller's memory that the host catches with structured
# exception unwinding: no lock held, no instance left in another state.
add_executable(caught_fault_test caught_fault_test.cpp caught_call.cpp hostile_guarded_memory.cpp)
target_link_libraries(caught_fault_test PRIVATE zodazi_options wine_test_support)
add_test(NAME caught_faults COMMAND caught_fault_test $<TARGET_FILE:zodazi>)
set_tests_properties(caught_faults PROPERTIES TIMEOUT 60)
