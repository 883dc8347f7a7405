# What Windows reads from an .exe of the zip before it runs it, and
# Explorer shows.
# Debian's pefile module belongs to Debian's own interpreter.
find_program(PEFILE_PYTHON python3 HINTS /usr/bin REQUIRED
  DOC "A Python 3 with the pefile module")
execute_process(COMMAND ${PEFILE_PYTHON} -c "import pefile"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PEFILE_PYTHON} has no pefile module: "
    "apt-get install python3-pefile")
endif()
add_test(NAME package-resources COMMAND ${PEFILE_PYTHON}
  ${PROJECT_SOURCE_DIR}/tests/windows_resources.py
  ${unpacked}/${programs} ${PROJECT_NAME} ${PROJECT_VERSION}
  "${PROJECT_AUTHORS}" "${PROJECT_COPYRIGHT}" ${SOURCE_DATE_EPOCH}
  ${PROGRAMS})
set_tests_properties(package-resources PROPERTIES
  FIXTURES_REQUIRED package)
list(APPEND package_tests package-resources)
