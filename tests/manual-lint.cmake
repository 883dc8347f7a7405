# Renders each manual page as man -l does and fails on any warning.
#   cmake -DGROFF=... [-DMANDOC=...] -DPAGES="a.1;..." -P manual-lint.cmake
foreach(page IN LISTS PAGES)
  execute_process(
    COMMAND "${GROFF}" -ww -z -mandoc "${page}"
    RESULT_VARIABLE status
    ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff on ${page}:\n${warnings}")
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
