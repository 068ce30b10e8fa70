# The version resource read through the platform's version API; the expected
# version, description and copyright come from the project and the licence.
add_executable(version_info_test version_info_test.cpp)
target_link_libraries(version_info_test PRIVATE zodazi_options wine_test_support version)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_copyright REGEX "^Copyright " LIMIT_COUNT 1)
add_test(NAME client_version_info
  COMMAND version_info_test $<TARGET_FILE:zodazi> ${PROJECT_VERSION} ${licence_copyright} ${PROJECT_DESCRIPTION})
