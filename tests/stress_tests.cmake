# Whole decompression sequences through DriverProc on eight threads at once,
# for a bounded time; also run under ThreadSanitizer.
add_executable(stress_sequences_test stress_sequences_test.cpp)
target_link_libraries(stress_sequences_test PRIVATE zodazi_options zodazi_native GTest::gtest_main)
gtest_discover_tests(stress_sequences_test PROPERTIES LABELS threads)
