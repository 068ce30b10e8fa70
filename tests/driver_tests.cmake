add_executable(driver_tests
  driver_entry_test.cpp
  driver_query_test.cpp
  driver_sequence_test.cpp
)
target_link_libraries(driver_tests PRIVATE zodazi_native GTest::gtest_main)
gtest_discover_tests(driver_tests)
