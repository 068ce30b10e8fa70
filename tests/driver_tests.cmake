add_executable(driver_tests
  driver_messages_test.cpp
)
target_link_libraries(driver_tests PRIVATE zodazi_native GTest::gtest_main)
gtest_discover_tests(driver_tests)
