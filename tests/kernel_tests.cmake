# One support library, the guarded buffers, for every kernel test; the
# reference formula and the converter catalogue are headers.
add_library(kernel_test_support STATIC guarded_buffer.cpp)
target_link_libraries(kernel_test_support PUBLIC zodazi_options zodazi_native GTest::gtest_main)

# The kernel checker's core under its native main; tests/wine has the other.
add_executable(check_kernels check_kernels.cpp kernel_check_core.cpp)
target_link_libraries(check_kernels PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(check_kernels)

add_executable(kernel_cpu_level_test kernel_cpu_level_test.cpp)
target_link_libraries(kernel_cpu_level_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(kernel_cpu_level_test)

add_executable(colour_model_test colour_model_test.cpp)
target_link_libraries(colour_model_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(colour_model_test)

add_executable(kernel_frames_test kernel_frames_test.cpp)
target_link_libraries(kernel_frames_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(kernel_frames_test)

add_executable(kernel_threads_test kernel_threads_test.cpp)
target_link_libraries(kernel_threads_test PRIVATE zodazi_options kernel_test_support)
gtest_discover_tests(kernel_threads_test PROPERTIES LABELS threads)

# The colour model against exact BT.601: the README's accuracy figures.
add_executable(colour_accuracy_test colour_accuracy_test.cpp)
target_link_libraries(colour_accuracy_test PRIVATE zodazi_options GTest::gtest_main)
gtest_discover_tests(colour_accuracy_test)
