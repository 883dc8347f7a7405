# Fails unless each document names every translation of the zip's README
# by the name that the zip gives it: the English README sends its readers
# to them, and the project's README lists what the zip holds.
#   cmake -DNAMES="LEIA-ME.txt;..." -DDOCUMENTS="README.md;..."
#     -P readme-names.cmake
foreach(document IN LISTS DOCUMENTS)
  file(READ "${document}" text)
  foreach(name IN LISTS NAMES)
    string(REGEX REPLACE "[][.*+?^$()|\\]" "\\\\\\0" pattern "${name}")
    if(NOT text MATCHES "(^|[^-A-Za-z0-9_.])${pattern}([^-A-Za-z0-9_]|$)")
      message(FATAL_ERROR "${document} never names ${name}, a README that "
        "the zip holds")
    endif()
  endforeach()
endforeach()
message(STATUS "named: ${NAMES}")
