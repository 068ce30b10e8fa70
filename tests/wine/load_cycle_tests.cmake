# Thousands of loads and frees of the DLL, each way a host does them, against
# a plain C control driver: what each cycle leaves in the process (TLS
# indexes, handles, busy heap) is printed for both, and the DLL may keep no
# more than the control. What would keep something behind is also kept out of
# the DLL at link time.
add_test(NAME dll_links_no_runtime
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-dll-runtime.sh ${CMAKE_BINARY_DIR}/zodazi.map)

enable_language(C)
add_library(load_cycle_control SHARED load_cycle_control.c)
set_target_properties(load_cycle_control PROPERTIES PREFIX "")
# --kill-at: the 32-bit export is named DriverProc, as the driver's.
target_link_options(load_cycle_control PRIVATE -static -Wl,--kill-at)
target_link_libraries(load_cycle_control PRIVATE zodazi_options winmm setupapi)

add_executable(load_cycle_test load_cycle_test.cpp process_resources.cpp)
target_link_libraries(load_cycle_test PRIVATE zodazi_options wine_test_support)
foreach(scenario manager loader active threads)
  add_test(NAME load_cycles_${scenario}
    COMMAND load_cycle_test $<TARGET_FILE:zodazi> $<TARGET_FILE:load_cycle_control> ${scenario})
  set_tests_properties(load_cycles_${scenario} PROPERTIES TIMEOUT 300)
endforeach()

# Outside NT both DLLs enumerate the display class at every load, and Wine's
# device setup services keep 1 KB (2 KB on x64) of each enumeration: the
# control keeps the same, which the comparison allows for. The program runs
# under a name of its own, which is what Wine keys the version by; 1000
# cycles, each load being slower by the enumeration.
set(pre_nt_program ${CMAKE_CURRENT_BINARY_DIR}/load_cycle_test_pre_nt.exe)
add_custom_command(TARGET load_cycle_test POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:load_cycle_test> ${pre_nt_program})
add_test(NAME load_cycles_manager_pre_nt
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-run-pre-nt.sh ${pre_nt_program} $<TARGET_FILE:zodazi>
          $<TARGET_FILE:load_cycle_control> manager 1000)
set_tests_properties(load_cycles_manager_pre_nt PROPERTIES TIMEOUT 300)
