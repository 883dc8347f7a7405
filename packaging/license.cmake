# Who holds the copyright, and on what terms, as LICENSE says, for what
# names them: the Debian copyright file and the Windows version resource.
#   PROJECT_COPYRIGHT  the year and the holder: 2026 the dialogos authors
#   PROJECT_AUTHORS    the holder alone
#   PROJECT_LICENSE    the terms, from "Permission" on
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) (([0-9, -]+) ([^\n]+))")
  message(FATAL_ERROR "LICENSE names no copyright holder")
endif()
set(PROJECT_COPYRIGHT ${CMAKE_MATCH_1})
set(PROJECT_AUTHORS ${CMAKE_MATCH_3})
string(FIND "${license}" "Permission" start)
string(SUBSTRING "${license}" ${start} -1 PROJECT_LICENSE)
string(STRIP "${PROJECT_LICENSE}" PROJECT_LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE)
