# Movies shown in real windows on a virtual screen, through DrawDib and the
# platform's playback window, in the isolated prefix: they need a wineserver
# that runs on that screen, and they install the driver under the I420
# handler too. The screenshot of each must equal the scalar reference's
# decode over the whole picture. 854x480 and 322x240 have rows of 3*w bytes
# that are not a multiple of 4, which bitmaps pad; 320x240 has none.
add_executable(playback_window playback_window.cpp)
target_link_libraries(playback_window PRIVATE zodazi_options wine_test_support)

get_filename_component(native_tools "${ZODAZI_REFERENCE_FRAMES}" DIRECTORY)
set(window_media yuy2:854x480 yuy2:322x240 yuy2:320x240 i420:854x480 i420:322x240 i420:320x240)
set(window_media_dir ${CMAKE_CURRENT_BINARY_DIR}/window-media)
add_test(NAME window_media
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/make-test-avis.sh ${window_media_dir} "${ZODAZI_REFERENCE_FRAMES}"
          ${window_media})
set_tests_properties(window_media PROPERTIES FIXTURES_SETUP window_media TIMEOUT 120)

foreach(mode drawdib mciwnd)
  add_test(NAME window_${mode}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-playback.sh ${mode} $<TARGET_FILE:playback_window>
            $<TARGET_FILE:zodazi> ${window_media_dir} ${native_tools}/screen_compare
            ${CMAKE_BINARY_DIR}/window-check/${mode} ${window_media})
  set_tests_properties(window_${mode} PROPERTIES
    FIXTURES_REQUIRED window_media RESOURCE_LOCK wineprefix_isolated TIMEOUT 240)
endforeach()
