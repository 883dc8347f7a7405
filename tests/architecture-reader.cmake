# Fails unless the architecture reader, run as the release's shell tools run
# it, refuses each question that would make it answer for a row it was not
# asked for, with status 1 and the line that says why.
#   cmake -DREADER=cmake/architecture.cmake -P architecture-reader.cmake
# Each case: what it is, the reader's arguments (split at ","), what it says.
set(cases
  "an empty column|-DCOLUMN=|COLUMN is empty: give one of DEBIAN, TRIPLET"
  "a column that CMake reads as false|-DCOLUMN=0|0 is none of DEBIAN, TRIPLET"
  "a column in lower case|-DCOLUMN=debian|debian is none of"
  "a value without its column|-DVALUE=amd64|VALUE is for the COLUMN"
  "a value of no row|-DCOLUMN=DEBIAN,-DVALUE=vax|has no row whose DEBIAN is vax")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 arguments)
  list(GET case 2 said)
  string(REPLACE "," ";" arguments "${arguments}")
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -P ${READER}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake folds a message at its blanks, and a path may hold some.
  string(REGEX REPLACE "[ \t\n]+" " " err "${err}")
  string(FIND "${err}" "${said}" at)
  if(NOT status EQUAL 1 OR at EQUAL -1 OR NOT out STREQUAL "")
    message(SEND_ERROR "${name}: status ${status}, printed \"${out}\" and "
      "said \"${err}\", not \"${said}\"")
  endif()
endforeach()
