# Fails unless the changelog's reader, run as a script, prints the version
# of a header line that Debian's tools take, and refuses, with status 1
# and the line that says why, a first line it cannot take a version from.
# Given dpkg-parsechangelog, each version printed must be dpkg's too.
#   cmake -DREADER=cmake/changelog.cmake -DSCRATCH=<folder>
#     [-DDPKG_PARSECHANGELOG=<path>] -P changelog-reader.cmake
# Each case: what it is, the changelog's first line, what the reader
# prints on standard output, or says on standard error when it refuses;
# (empty) stands for a changelog of no byte.
set(entry "\n\n  * A change.\n\n -- A Maintainer <a@example.org>  Tue, 22 Dec 2026 09:00:00 +0000\n")
# Each row is read whole, since a header holds a semicolon, which would
# split a list.
set(cases [[
a release|dialogos (1.0.1) unstable; urgency=medium|1.0.1
four numbers|dialogos (1.2.3.4) unstable; urgency=low|1.2.3.4
one number|dialogos (7) bookworm; urgency=medium|7
an empty changelog|(empty)|is no header of an entry
a blank line first| |is no header of an entry
no parentheses|dialogos 1.0.1 unstable; urgency=medium|is no header
no distribution|dialogos (1.0.1); urgency=medium|is no header
an empty distribution|dialogos (1.0.1) ; urgency=medium|is no header
no urgency|dialogos (1.0.1) unstable|is no header
a name in capitals|Dialogos (1.0.1) unstable; urgency=medium|is no header
a Debian revision|dialogos (1.0.1-1) unstable; urgency=medium|no project version
a tilde|dialogos (1.0.1~rc1) unstable; urgency=medium|no project version
an epoch|dialogos (1:1.0.1) unstable; urgency=medium|no project version
five numbers|dialogos (1.0.0.0.1) unstable; urgency=medium|no project version
an empty number|dialogos (1..1) unstable; urgency=medium|no project version
a point first|dialogos (.1) unstable; urgency=medium|no project version
]])
file(MAKE_DIRECTORY ${SCRATCH})
set(changelog ${SCRATCH}/changelog)
while(cases MATCHES "^([^\n]*)\n(.*)$")
  set(case "${CMAKE_MATCH_1}")
  set(cases "${CMAKE_MATCH_2}")
  if(NOT case MATCHES "^([^|]+)\\|([^|]+)\\|([^|]+)$")
    message(FATAL_ERROR "a case of three cells, not: ${case}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(line "${CMAKE_MATCH_2}")
  set(said "${CMAKE_MATCH_3}")
  if(line STREQUAL "(empty)")
    file(WRITE ${changelog} "")
  else()
    file(WRITE ${changelog} "${line}${entry}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog}
    -P ${READER}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake folds a message at its blanks, and a path may hold some.
  string(REGEX REPLACE "[ \t\n]+" " " err "${err}")
  if(said MATCHES "^[0-9.]+$")
    if(NOT status EQUAL 0 OR NOT out STREQUAL "${said}\n")
      message(SEND_ERROR "${name}: status ${status}, printed \"${out}\" "
        "and said \"${err}\", not the version ${said}")
    endif()
    if(DPKG_PARSECHANGELOG)
      execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${changelog}
        -SVersion OUTPUT_VARIABLE dpkg COMMAND_ERROR_IS_FATAL ANY)
      if(NOT dpkg STREQUAL "${said}\n")
        message(SEND_ERROR "${name}: dpkg-parsechangelog reads \"${dpkg}\"")
      endif()
    endif()
  else()
    string(FIND "${err}" "${said}" at)
    if(NOT status EQUAL 1 OR at EQUAL -1 OR NOT out STREQUAL "")
      message(SEND_ERROR "${name}: status ${status}, printed \"${out}\" "
        "and said \"${err}\", not \"${said}\"")
    endif()
  endif()
endwhile()
