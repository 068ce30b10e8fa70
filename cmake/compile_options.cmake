# zodazi_options: what every target of the project compiles and links with.
# Kept on one interface target, not set for the whole directory tree, so a
# target carries its flags wherever it is defined and nothing outside the
# project inherits them.
# The options are for C and C++ only: the resource compiler reads the DLL's .rc.
add_library(zodazi_options INTERFACE)
target_compile_options(zodazi_options INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Werror>)
target_include_directories(zodazi_options INTERFACE ${PROJECT_SOURCE_DIR})

# A native build with sanitizers: "thread", or "address,undefined".
set(ZODAZI_SANITIZE "" CACHE STRING "Sanitizers for a native build")
if(ZODAZI_SANITIZE)
  target_compile_options(zodazi_options INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=${ZODAZI_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all>)
  target_link_options(zodazi_options INTERFACE -fsanitize=${ZODAZI_SANITIZE})
endif()

# The fuzz tree: libFuzzer's coverage counters in all the code it drives.
option(ZODAZI_FUZZ "Build the fuzz targets (clang)" OFF)
if(ZODAZI_FUZZ)
  target_compile_options(zodazi_options INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link>)
endif()

# zodazi_check_options(): fails the configure when a target of this folder or
# any below it does not link zodazi_options, which it would build without.
function(zodazi_check_options)
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(NOT target STREQUAL zodazi_options AND NOT zodazi_options IN_LIST libraries)
        message(FATAL_ERROR "${target} (${folder}) does not link zodazi_options, the project's compile options")
      endif()
    endforeach()
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
endfunction()
