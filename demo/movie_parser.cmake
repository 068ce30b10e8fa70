# The player's reader of AVI files and its PNG writer, apart from every
# Windows call: they read and write through interfaces of their own, so the
# native trees build them for their fuzz target and tests as the Windows
# trees do for the player.
# Included by each tree that needs it, once.
include_guard(GLOBAL)
set(movie_parser_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(zodazi_movie_parser STATIC
  ${movie_parser_dir}/frame_list.cpp
  ${movie_parser_dir}/movie_index.cpp
  ${movie_parser_dir}/movie_structure.cpp
  ${movie_parser_dir}/png_encoder.cpp
  ${movie_parser_dir}/run_length_zlib.cpp
)
target_link_libraries(zodazi_movie_parser PUBLIC zodazi_options)
