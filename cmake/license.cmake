# Who holds the copyright, as LICENSE says, for what names them: the
# Windows version resource, the zip's vendor, and the test that
# debian/copyright says the same. Included by a script, it reads
# LICENSE_FILE; run as one, as
# cmake -DLICENSE_FILE=LICENSE -P packaging/license.cmake, it writes
# PROJECT_COPYRIGHT.
#   PROJECT_COPYRIGHT  the year and the holder: 2026 the dialogos authors
#   PROJECT_AUTHORS    the holder alone
if(NOT DEFINED LICENSE_FILE)
  set(LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${LICENSE_FILE})
endif()
file(READ ${LICENSE_FILE} license)
if(NOT license MATCHES "(^|\n)Copyright \\(c\\) (([0-9, -]+) ([^\n]+))\n")
  message(FATAL_ERROR "${LICENSE_FILE} names no copyright holder")
endif()
set(PROJECT_COPYRIGHT ${CMAKE_MATCH_2})
set(PROJECT_AUTHORS ${CMAKE_MATCH_4})
# Run as a script of its own, it writes the year and the holder.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${PROJECT_COPYRIGHT}")
endif()
