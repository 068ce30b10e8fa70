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
