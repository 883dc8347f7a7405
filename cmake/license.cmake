# read_license(<file>): who holds the copyright, as LICENSE says, for what
# names them: the Windows version resource and the zip's vendor.
#   PROJECT_COPYRIGHT  the year and the holder: 2026 the dialogos authors
#   PROJECT_AUTHORS    the holder alone
function(read_license file)
  file(READ ${file} license)
  if(NOT license MATCHES "(^|\n)Copyright \\(c\\) (([0-9, -]+) ([^\n]+))\n")
    message(FATAL_ERROR "${file} names no copyright holder")
  endif()
  set(PROJECT_COPYRIGHT ${CMAKE_MATCH_2} PARENT_SCOPE)
  set(PROJECT_AUTHORS ${CMAKE_MATCH_4} PARENT_SCOPE)
endfunction()
