# The scripts of make play and make demo: the layouts they name against the
# conversion table (scripts/layouts.sh, which script_layouts writes from
# it), and make play's knobs as a user types them, with stand-ins for Wine
# and cmake.
add_executable(script_layouts tools/script_layouts.cpp)
target_link_libraries(script_layouts PRIVATE zodazi_options)
add_test(NAME script_layouts
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/check-script-layouts.sh $<TARGET_FILE:script_layouts>)
add_test(NAME make_play_knobs
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/check-make-play.sh ${CMAKE_CURRENT_BINARY_DIR}/make-play-check)
set_tests_properties(make_play_knobs PROPERTIES TIMEOUT 120)
