add_executable(driver_tests
  driver_entry_test.cpp
  driver_query_test.cpp
  driver_sequence_test.cpp
)
target_link_libraries(driver_tests PRIVATE zodazi_options zodazi_native GTest::gtest_main)
gtest_discover_tests(driver_tests)

# Frames whose headers disagree with their buffers, in guarded memory.
add_executable(driver_frame_bounds_test driver_frame_bounds_test.cpp)
target_link_libraries(driver_frame_bounds_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(driver_frame_bounds_test)

# Callers that own less than their headers suggest: short output buffers,
# short headers and ICOPEN records, partial EX rectangles.
add_executable(driver_careless_caller_test driver_careless_caller_test.cpp)
target_link_libraries(driver_careless_caller_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(driver_careless_caller_test)

# A host that catches a fault in its own memory during a conversion.
add_executable(driver_fault_recovery_test driver_fault_recovery_test.cpp)
target_link_libraries(driver_fault_recovery_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(driver_fault_recovery_test)

# The fuzz judge's own statement of the formats against the driver's table.
add_executable(fuzz_judge_test fuzz_judge_test.cpp ${PROJECT_SOURCE_DIR}/fuzz/expected_answers.cpp)
target_link_libraries(fuzz_judge_test PRIVATE zodazi_options zodazi_native GTest::gtest_main)
gtest_discover_tests(fuzz_judge_test)
