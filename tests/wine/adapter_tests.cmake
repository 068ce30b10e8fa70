# The display-adapter probe against Wine's device setup services, seen by a
# client of the compression manager. The checks share the prefix of the tests
# that change its registry and restart its wineserver.
add_executable(adapter_client adapter_client.cpp)
target_link_libraries(adapter_client PRIVATE zodazi_options msvfw32)
target_link_options(adapter_client PRIVATE -static)

set(adapter_check bash ${PROJECT_SOURCE_DIR}/tests/wine/wine-adapter-check.sh $<TARGET_FILE:adapter_client>
    $<TARGET_FILE:zodazi>)
add_test(NAME adapter_prefix COMMAND ${adapter_check} prefix)
set_tests_properties(adapter_prefix PROPERTIES FIXTURES_SETUP adapter_prefix RESOURCE_LOCK wineprefix_isolated
                     TIMEOUT 120)
foreach(scenario default listed without-list-first)
  add_test(NAME adapter_${scenario} COMMAND ${adapter_check} ${scenario})
  set_tests_properties(adapter_${scenario} PROPERTIES FIXTURES_REQUIRED adapter_prefix
                       RESOURCE_LOCK wineprefix_isolated TIMEOUT 60)
endforeach()
