# DirectShow programs: a hand-built graph through the platform's AVI
# Decompressor, which wraps the installed decoder. The program is built in
# both trees; the 64-bit tree runs both in a fresh prefix where the release
# is installed as its install text says, since one install lays down both
# builds.
add_executable(directshow_graph_test directshow_graph_test.cpp directshow_graph.cpp)
target_link_libraries(directshow_graph_test PRIVATE zodazi_options wine_test_support strmiids ole32 uuid)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZODAZI_WIN32_DIRECTSHOW_CLIENT "" CACHE FILEPATH "The 32-bit tree's tests/wine/directshow_graph_test.exe")
  set(directshow_media yuy2:320x240 yuy2:854x480 i420:320x240)
  set(directshow_media_dir ${CMAKE_CURRENT_BINARY_DIR}/directshow-media)
  add_test(NAME directshow_media
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/make-test-avis.sh ${directshow_media_dir}
            "${ZODAZI_REFERENCE_FRAMES}" ${directshow_media})
  set_tests_properties(directshow_media PROPERTIES FIXTURES_SETUP directshow_media TIMEOUT 120)
  # Each case: movie, the grabber's output, what the graph does under Wine
  # 8.0. Its AVI Decompressor offers 24-bit RGB sized as width * height * 3,
  # short of 854-pixel bitmap rows, and begins an I420 stream with I420 as
  # the output.
  set(directshow_cases
    yuy2:320x240:rgb24:frames yuy2:320x240:rgb555:frames yuy2:320x240:rgb565:frames
    yuy2:854x480:rgb24:no-connection yuy2:854x480:rgb555:frames yuy2:854x480:rgb565:frames
    i420:320x240:rgb24:no-frames i420:320x240:rgb555:no-frames)
  add_test(NAME directshow_graphs
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-directshow.sh ${CMAKE_BINARY_DIR}/directshow-check
            ${directshow_media_dir} "${ZODAZI_WIN32_DIRECTSHOW_CLIENT}" $<TARGET_FILE:directshow_graph_test>
            ${directshow_cases})
  set_tests_properties(directshow_graphs PROPERTIES FIXTURES_REQUIRED directshow_media TIMEOUT 300
    ENVIRONMENT "ZODAZI_WIN32_DLL=${ZODAZI_WIN32_DLL};ZODAZI_WIN64_DLL=$<TARGET_FILE:zodazi>;ZODAZI_WIN32_CHECK=${ZODAZI_WIN32_CHECK};ZODAZI_WIN64_CHECK=$<TARGET_FILE:zodazi_check>;ZODAZI_WIN32_REGISTER=${ZODAZI_WIN32_REGISTER};ZODAZI_WIN64_REGISTER=$<TARGET_FILE:zodazi_register>;ZODAZI_WIN32_UNINSTALL=${ZODAZI_WIN32_UNINSTALL}")
endif()
