# Who holds the copyright, as LICENSE says, for what names them: the
# Windows version resource and the zip's vendor.
#   PROJECT_COPYRIGHT  the year and the holder: 2026 the dialogos authors
#   PROJECT_AUTHORS    the holder alone
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) (([0-9, -]+) ([^\n]+))")
  message(FATAL_ERROR "LICENSE names no copyright holder")
endif()
set(PROJECT_COPYRIGHT ${CMAKE_MATCH_1})
set(PROJECT_AUTHORS ${CMAKE_MATCH_3})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE)
