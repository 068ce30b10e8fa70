add_executable(host_probe_tests host_probe_test.cpp)
target_link_libraries(host_probe_tests PRIVATE zodazi_native GTest::gtest_main)
gtest_discover_tests(host_probe_tests)

add_executable(host_lock_tests host_lock_test.cpp)
target_link_libraries(host_lock_tests PRIVATE zodazi_native GTest::gtest_main)
gtest_discover_tests(host_lock_tests PROPERTIES LABELS threads TIMEOUT 60)
