# Thousands of loads and frees of the DLL, each way a host does them, against
# a plain C control driver: what each cycle leaves in the process (TLS
# indexes, handles, busy heap) is printed for both, and the DLL may keep no
# more than the control. What would keep something behind is also kept out of
# the DLL at link time.
add_test(NAME dll_links_no_runtime
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-dll-runtime.sh ${CMAKE_BINARY_DIR}/zodazi.map)

enable_language(C)
add_library(load_cycle_control SHARED load_cycle_control.c)
set_target_properties(load_cycle_control PROPERTIES PREFIX "")
# --kill-at: the 32-bit export is named DriverProc, as the driver's.
target_link_options(load_cycle_control PRIVATE -static -Wl,--kill-at)
target_link_libraries(load_cycle_control PRIVATE winmm setupapi)

add_executable(load_cycle_test load_cycle_test.cpp process_resources.cpp)
target_link_libraries(load_cycle_test PRIVATE wine_test_support)
foreach(scenario manager loader active threads)
  add_test(NAME load_cycles_${scenario}
    COMMAND load_cycle_test $<TARGET_FILE:zodazi> $<TARGET_FILE:load_cycle_control> ${scenario})
  set_tests_properties(load_cycles_${scenario} PROPERTIES TIMEOUT 300)
endforeach()
