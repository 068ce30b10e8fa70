# zodazi_options: what every target of the project compiles and links with.
# Kept on one interface target, not set for the whole directory tree, so a
# target carries its flags wherever it is defined and nothing outside the
# project inherits them.
# The options are for C++ only: the resource compiler reads the DLL's .rc.
add_library(zodazi_options INTERFACE)
target_compile_options(zodazi_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror>)
target_include_directories(zodazi_options INTERFACE ${PROJECT_SOURCE_DIR})

# A native build with sanitizers: "thread", or "address,undefined".
set(ZODAZI_SANITIZE "" CACHE STRING "Sanitizers for a native build")
if(ZODAZI_SANITIZE)
  target_compile_options(zodazi_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-fsanitize=${ZODAZI_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all>)
  target_link_options(zodazi_options INTERFACE -fsanitize=${ZODAZI_SANITIZE})
endif()

# The fuzz tree: libFuzzer's coverage counters in all the code it drives.
option(ZODAZI_FUZZ "Build the fuzz targets (clang)" OFF)
if(ZODAZI_FUZZ)
  target_compile_options(zodazi_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-fsanitize=fuzzer-no-link>)
endif()
