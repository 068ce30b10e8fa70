# The player's PNG writer, built natively: every RGB output of the
# conversion table written and read back.
include(${PROJECT_SOURCE_DIR}/demo/movie_parser.cmake)
add_executable(png_encoder_tests png_encoder_test.cpp)
target_link_libraries(png_encoder_tests PRIVATE zodazi_options zodazi_movie_parser GTest::gtest_main)
gtest_discover_tests(png_encoder_tests)
