# The DLL's version resource: version numbers from the project, the copyright
# line from the licence, so that neither can drift from its source.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZODAZI_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT ZODAZI_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no Copyright line for the version resource")
endif()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zodazi_version.h CONTENT [[
#define ZODAZI_VERSION_NUMBERS @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0
#define ZODAZI_VERSION_TEXT "@PROJECT_VERSION@"
#define ZODAZI_COPYRIGHT "@ZODAZI_COPYRIGHT@"
]])
target_sources(zodazi PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/zodazi.rc)
set_property(SOURCE zodazi.rc APPEND PROPERTY INCLUDE_DIRECTORIES ${CMAKE_CURRENT_BINARY_DIR})
set_property(SOURCE zodazi.rc APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zodazi_version.h)
