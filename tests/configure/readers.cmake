# The project's own readers of its tables, each against what it must
# read as: cmake/architecture.cmake, cmake/changelog.cmake beside
# Debian's dpkg-parsechangelog, runs/answers, of each program's answers,
# and release/tests/relinking-recipe, of an archive's README.
add_test(NAME architecture-reader COMMAND ${CMAKE_COMMAND}
  -DREADER=${PROJECT_SOURCE_DIR}/cmake/architecture.cmake
  -P ${PROJECT_SOURCE_DIR}/tests/architecture-reader.cmake)

# Each program's answers, as the documents' test, the relinking test and
# bench/run read them.
add_test(NAME answers-reader COMMAND bash
  ${PROJECT_SOURCE_DIR}/tests/answers_test.sh
  ${PROJECT_SOURCE_DIR}/runs/answers
  ${CMAKE_CURRENT_BINARY_DIR}/answers-reader)

# The recipe for relinking that an archive's README gives, as the
# relinking test follows it and CI installs its packages.
add_test(NAME relinking-recipe COMMAND bash
  ${PROJECT_SOURCE_DIR}/tests/relinking_recipe_test.sh
  ${PROJECT_SOURCE_DIR}/release/tests/relinking-recipe
  ${CMAKE_CURRENT_BINARY_DIR}/relinking-recipe)

# The release's version is the changelog's, which the build reads by
# itself and Debian's tools with dpkg-parsechangelog: every file of a
# release is named by one or the other, and they must read the same.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
add_test(NAME changelog-reader COMMAND ${CMAKE_COMMAND}
  -DREADER=${PROJECT_SOURCE_DIR}/cmake/changelog.cmake
  -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/changelog-reader
  -DDPKG_PARSECHANGELOG=${DPKG_PARSECHANGELOG}
  -P ${PROJECT_SOURCE_DIR}/tests/changelog-reader.cmake)
if(DPKG_PARSECHANGELOG)
  add_test(NAME debian-version COMMAND ${DPKG_PARSECHANGELOG}
    -l ${PROJECT_SOURCE_DIR}/debian/changelog -SVersion)
  string(REPLACE . "\\." version ${PROJECT_VERSION})
  set_tests_properties(debian-version PROPERTIES
    PASS_REGULAR_EXPRESSION "^${version}\n$")
endif()
