# Checks that debian/copyright names the holder of LICENSE and carries its
# terms word for word, in Debian's machine-readable form.
#   cmake -DCOPYRIGHT=debian/copyright -DLICENSE=LICENSE -P copyright.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/license.cmake)
read_license("${LICENSE}")
file(READ "${LICENSE}" license)
set(holder "${PROJECT_COPYRIGHT}")
string(FIND "${license}" "Permission" start)
string(SUBSTRING "${license}" ${start} -1 terms)
string(STRIP "${terms}" terms)

file(READ "${COPYRIGHT}" copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n")
  message(FATAL_ERROR "${COPYRIGHT} is not in the machine-readable format")
endif()
if(NOT copyright MATCHES "\nFiles: \\*\nCopyright: ([^\n]+)\nLicense: Expat\n(( [^\n]*\n)+)")
  message(FATAL_ERROR "${COPYRIGHT} has no Files: * paragraph with the "
    "Expat license's text")
endif()
set(named "${CMAKE_MATCH_1}")
# Continuation lines begin with a blank; a lone point is an empty line.
string(REGEX REPLACE "(^|\n) " "\\1" text "${CMAKE_MATCH_2}")
string(REGEX REPLACE "(^|\n)\\.(\n)" "\\1\\2" text "${text}")
string(STRIP "${text}" text)
if(NOT named STREQUAL holder)
  message(FATAL_ERROR "${COPYRIGHT} names \"${named}\", LICENSE \"${holder}\"")
endif()
if(NOT text STREQUAL terms)
  message(FATAL_ERROR "${COPYRIGHT}'s terms differ from those of LICENSE")
endif()
message(STATUS "${COPYRIGHT} holds LICENSE's holder and terms")
