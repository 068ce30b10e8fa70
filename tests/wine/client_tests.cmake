# The DLL as real clients reach it: the loader, the compression manager and
# AVIFile, run under Wine by the toolchain's emulator in the shared prefix.
# Each program that needs the driver registers it as vidc.YUY2 in its own
# arch's registry view, writing the same value every time, and nothing here
# removes that value, so the tests may run in parallel and in any order.
# Tests that must uninstall the driver use a prefix of their own.

add_library(wine_test_support STATIC
  wine_test_check.cpp
  wine_test_files.cpp
  wine_test_formats.cpp
  wine_test_registration.cpp
)
target_link_libraries(wine_test_support PUBLIC zodazi_options zodazi_client avifil32 winmm)
# Wine finds no mingw runtime DLLs, so the programs carry their own.
target_link_options(wine_test_support INTERFACE -static)

set(zodazi_dll $<TARGET_FILE:zodazi>)

# The export table, read by the loader and by objdump.
add_executable(client_exports_test client_exports_test.cpp)
target_link_libraries(client_exports_test PRIVATE zodazi_options wine_test_support)
add_test(NAME client_exports COMMAND client_exports_test ${zodazi_dll})

find_program(ZODAZI_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME client_pe_tables
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/check-dll-exports.sh ${ZODAZI_OBJDUMP} ${zodazi_dll})

# The compression manager's view; the expected frames come from the scalar
# rows and the converters linked into the program.
add_executable(client_compression_test
  client_compression_test.cpp
  client_manager_checks.cpp
  client_negotiation_checks.cpp
  client_sequence_checks.cpp
  client_expected_frames.cpp
  $<TARGET_OBJECTS:zodazi_kernels>
  $<TARGET_OBJECTS:zodazi_converters>
  $<TARGET_OBJECTS:zodazi_conversion_lock>
)
target_link_libraries(client_compression_test PRIVATE zodazi_options wine_test_support setupapi)
foreach(part manager negotiation sequences)
  add_test(NAME client_compression_${part} COMMAND client_compression_test ${zodazi_dll} ${part})
  set_tests_properties(client_compression_${part} PROPERTIES TIMEOUT 60)
endforeach()

# AVIFile on real AVI files that ffmpeg makes at test time. The expected
# frames come from the native scalar reference, a native tree's tool: the
# win32 and win64 presets name the native preset's.
set(ZODAZI_REFERENCE_FRAMES "" CACHE FILEPATH
  "A native tree's tests/reference_frames, which computes the AVIFile tests' expected frames")
# Widths 2 mod 4 (YUY2) and 2 mod 8 (I420) leave a tail after any vector
# step; 182 rows give an odd number of chroma rows.
set(avifile_media yuy2:320x240 yuy2:322x240 i420:320x240 i420:322x182)
set(avifile_media_dir ${CMAKE_CURRENT_BINARY_DIR}/avifile-media)

add_test(NAME avifile_media
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/wine/make-test-avis.sh ${avifile_media_dir} "${ZODAZI_REFERENCE_FRAMES}"
          ${avifile_media})
set_tests_properties(avifile_media PROPERTIES FIXTURES_SETUP avifile_media TIMEOUT 120)

add_executable(avifile_decode_test avifile_decode_test.cpp)
target_link_libraries(avifile_decode_test PRIVATE zodazi_options wine_test_support)
foreach(media ${avifile_media})
  string(REPLACE ":" "_" name ${media})
  string(REPLACE ":" ";" parts ${media})
  list(GET parts 0 layout)
  list(GET parts 1 size)
  string(REPLACE "x" ";" dimensions ${size})
  add_test(NAME avifile_${name} COMMAND avifile_decode_test ${zodazi_dll} ${avifile_media_dir} ${layout} ${dimensions})
  set_tests_properties(avifile_${name} PROPERTIES
    FIXTURES_REQUIRED avifile_media TIMEOUT 60)
endforeach()

# The same frames under the headers players meet (108- and 124-byte
# formats, colour counts that no 24-bit picture has, no image size), from
# the player's hostile movies: AVIStreamGetFrame begins with the driver's
# proposal and places the frame where that proposal says.
set(avifile_hostile
  v4-header:yuy2:322x240 v5-header:yuy2:322x240 v5-header-i420:i420:322x182 colours-0x3fffffff:yuy2:322x240
  colours-0xffffffff:yuy2:322x240 size-image-0:yuy2:322x240)
add_test(NAME avifile_hostile_media
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/wine/make-hostile-movies.py ${avifile_media_dir}/hostile
          ${avifile_media_dir}/yuy2-322x240.avi ${avifile_media_dir}/i420-322x182.avi)
set_tests_properties(avifile_hostile_media PROPERTIES
  FIXTURES_REQUIRED avifile_media FIXTURES_SETUP avifile_hostile_media TIMEOUT 60)
foreach(movie ${avifile_hostile})
  string(REPLACE ":" ";" parts ${movie})
  list(GET parts 0 name)
  list(GET parts 1 layout)
  list(GET parts 2 size)
  string(REPLACE "x" ";" dimensions ${size})
  add_test(NAME avifile_hostile_${name}
    COMMAND avifile_decode_test ${zodazi_dll} ${avifile_media_dir} ${layout} ${dimensions}
            ${avifile_media_dir}/hostile/${name}.avi)
  set_tests_properties(avifile_hostile_${name} PROPERTIES
    FIXTURES_REQUIRED "avifile_media;avifile_hostile_media" TIMEOUT 60)
endforeach()
