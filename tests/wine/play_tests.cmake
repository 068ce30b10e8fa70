# The player of make play and make demo (demo/), on movies that ffmpeg makes
# at test time: its PNG files against the native scalar reference, the
# movies it must refuse, hostile movies made from them, and its window on a
# virtual screen, which the isolated prefix serves. 322 pixels leave a tail
# after every vector step, 182 rows an odd number of I420 chroma rows.
get_filename_component(play_tools "${ZODAZI_REFERENCE_FRAMES}" DIRECTORY)
set(play_media yuy2:322x240 i420:322x182)
set(play_media_dir ${CMAKE_CURRENT_BINARY_DIR}/play-media)
add_test(NAME play_media
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/make-test-avis.sh ${play_media_dir} "${ZODAZI_REFERENCE_FRAMES}"
          ${play_media})
set_tests_properties(play_media PROPERTIES FIXTURES_SETUP play_media TIMEOUT 120)

set(play_check bash ${PROJECT_SOURCE_DIR}/tests/wine/check-play.sh)
set(play_arguments $<TARGET_FILE:zodazi_play> $<TARGET_FILE:zodazi> ${play_media_dir} ${play_tools}/screen_compare)
add_test(NAME play_files
  COMMAND ${play_check} files ${play_arguments} ${CMAKE_BINARY_DIR}/play-check/files ${play_media})
add_test(NAME play_hostile
  COMMAND ${play_check} hostile ${play_arguments} ${CMAKE_BINARY_DIR}/play-check/hostile yuy2-322x240 i420-322x182)
add_test(NAME play_window
  COMMAND ${play_check} window ${play_arguments} ${CMAKE_BINARY_DIR}/play-check/window yuy2:322x240)
set_tests_properties(play_files play_hostile play_window PROPERTIES FIXTURES_REQUIRED play_media TIMEOUT 180)
set_tests_properties(play_window PROPERTIES RESOURCE_LOCK wineprefix_isolated)
# make play's words over the player's: a knob named, a table of OUTPUT=all.
add_test(NAME play_words
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-play-words.sh $<TARGET_FILE:zodazi_play> $<TARGET_FILE:zodazi>
          ${play_media_dir}/yuy2-322x240.avi ${CMAKE_BINARY_DIR}/play-check/words)
set_tests_properties(play_words PROPERTIES FIXTURES_REQUIRED play_media TIMEOUT 120)
