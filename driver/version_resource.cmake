# What the release calls itself, each fact from its one source: the version
# numbers and the description from the project, the copyright line from the
# licence. One generated header carries them to the driver's ICINFO, its
# version resource and the programs shipped beside it, so none can drift.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZODAZI_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT ZODAZI_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no Copyright line for the version resource")
endif()
if(NOT PROJECT_DESCRIPTION)
  message(FATAL_ERROR "the project() call names no DESCRIPTION, which ICINFO and the installers carry")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/release/zodazi_release.h CONTENT [[
#define ZODAZI_VERSION_NUMBERS @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
#define ZODAZI_VERSION_TEXT "@PROJECT_VERSION@"
#define ZODAZI_DESCRIPTION "@PROJECT_DESCRIPTION@"
#define ZODAZI_COPYRIGHT "@ZODAZI_COPYRIGHT@"
]])

# zodazi_release_header(target): lets the target include "zodazi_release.h".
function(zodazi_release_header target)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/release)
endfunction()

# zodazi_version_resource(target): the DLL's VERSIONINFO, which Explorer's
# file properties and codec lists show.
function(zodazi_version_resource target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zodazi.rc)
  set_property(SOURCE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zodazi.rc APPEND PROPERTY INCLUDE_DIRECTORIES
               ${PROJECT_BINARY_DIR}/release)
  set_property(SOURCE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/zodazi.rc APPEND PROPERTY OBJECT_DEPENDS
               ${PROJECT_BINARY_DIR}/release/zodazi_release.h)
endfunction()
