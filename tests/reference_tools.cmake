# Native tools that compute the bytes the Windows tests expect. The mingw
# trees run them from a native tree (their ZODAZI_REFERENCE_FRAMES cache
# variable, which the presets point at build/native), so build it first.
add_executable(reference_frames tools/reference_frames.cpp)
target_link_libraries(reference_frames PRIVATE zodazi_options zodazi_native)
# Compares a screenshot with the expected frame over the whole picture, for
# the window tests.
add_executable(screen_compare tools/screen_compare.cpp)
target_link_libraries(screen_compare PRIVATE zodazi_options)
