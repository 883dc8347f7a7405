# Renders each manual page as man -l does, its UTF-8 read as such (-k,
# preconv), and fails on any warning, or
# on a footer that does not begin with the release it is part of.
#   cmake -DGROFF=... [-DMANDOC=...] -DPAGES="a.1;..." -DFOOTER="name 1.0"
#     -P manual-lint.cmake
foreach(page IN LISTS PAGES)
  # groff 1.23's mdoc lowercases a heading byte by byte, which makes of
  # \[u00C7], as preconv writes a UTF-8 letter, a glyph that does not
  # exist; groff 1.22 says nothing of it. A letter that is not ASCII goes
  # into a heading as a named glyph, \(,C.
  file(STRINGS "${page}" headings ENCODING UTF-8 REGEX "^\\.S[hs] ")
  foreach(heading IN LISTS headings)
    if(heading MATCHES "[^ -~]")
      message(FATAL_ERROR "${page}: a heading with a letter that is not "
        "ASCII, which groff 1.23 cannot read: ${heading}")
    endif()
  endforeach()
  execute_process(
    COMMAND "${GROFF}" -k -ww -z -mandoc "${page}"
    RESULT_VARIABLE status
    ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff on ${page}:\n${warnings}")
  endif()
  execute_process(
    COMMAND "${GROFF}" -k -T utf8 -mandoc -P -cbou "${page}"
    OUTPUT_VARIABLE text
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "[^\n]*$" footer "${text}")
  string(FIND "${footer}" "${FOOTER}  " at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${page}: the footer \"${footer}\" does not begin "
      "with \"${FOOTER}\"")
  endif()
  if(MANDOC)
    execute_process(
      COMMAND "${MANDOC}" -T lint -W warning "${page}"
      RESULT_VARIABLE status
      OUTPUT_VARIABLE warnings
      ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "mandoc on ${page}:\n${warnings}")
    endif()
  endif()
endforeach()
