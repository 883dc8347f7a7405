# The programs' manual pages, MANUAL_PAGES, the translations' included,
# as groff and mandoc read them.
find_program(GROFF groff REQUIRED)
find_program(MANDOC mandoc)
add_test(NAME manual-pages COMMAND ${CMAKE_COMMAND}
  -DGROFF=${GROFF} -DMANDOC=${MANDOC}
  "-DPAGES=${MANUAL_PAGES}"
  "-DFOOTER=${PROJECT_NAME} ${PROJECT_VERSION}"
  -P ${PROJECT_SOURCE_DIR}/tests/manual-lint.cmake)
