# The row kernels as this toolchain built them, every level the processor
# runs against the scalar level, with no DLL in between: the kernel
# checker's core under its Windows main.
add_executable(kernel_check
  kernel_check.cpp
  ${PROJECT_SOURCE_DIR}/tests/kernel_check_core.cpp
  ${PROJECT_SOURCE_DIR}/tests/guarded_buffer.cpp
  $<TARGET_OBJECTS:zodazi_kernels>
  $<TARGET_OBJECTS:zodazi_converters>
  $<TARGET_OBJECTS:zodazi_conversion_lock>
)
# Wine finds no mingw runtime DLLs, so the program carries its own.
target_link_libraries(kernel_check PRIVATE zodazi_options)
target_link_options(kernel_check PRIVATE -static)
add_test(NAME kernel_check COMMAND kernel_check)
set_tests_properties(kernel_check PROPERTIES TIMEOUT 300)
