# Each program is tested by its own suite, tests/<program>_test.cpp: its
# dialogue table, and what must hold of it whatever is typed, run on the
# programs of ${program}_FILE, which a build made or a package installed.
#   suites   each program's suite, in the order of PROGRAMS; the target
#            <suite>-cases holds its cases, and robustness what every
#            suite instantiates, for a runner of other programs to link
find_package(GTest REQUIRED)
include(GoogleTest)
include(${CMAKE_CURRENT_LIST_DIR}/platform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/runner.cmake)

set(suites)
foreach(program IN LISTS PROGRAMS)
  string(MAKE_C_IDENTIFIER ${program} suite)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tests/${suite}_test.cpp)
    message(FATAL_ERROR "${program} has no dialogue table: write "
      "tests/${suite}_test.cpp, whose cases say what it asks and writes")
  endif()
  list(APPEND suites ${suite})
endforeach()

set(paths)
foreach(program IN LISTS PROGRAMS)
  list(APPEND paths ${${program}_FILE})
endforeach()
add_runner(program-runner LAUNCHER ${PROGRAMS_LAUNCHER} PATHS ${paths})
if(PROGRAMS_TARGET)
  add_dependencies(program-runner ${PROGRAMS_TARGET})
endif()

add_library(robustness OBJECT ${PROJECT_SOURCE_DIR}/tests/robustness.cpp)
target_link_libraries(robustness PRIVATE project-options GTest::gtest)

# Each suite is compiled once, and linked with each runner that runs it.
foreach(suite IN LISTS suites)
  add_library(${suite}-cases OBJECT
    ${PROJECT_SOURCE_DIR}/tests/${suite}_test.cpp)
  target_link_libraries(${suite}-cases PRIVATE project-options GTest::gtest)
  add_executable(${suite}_test)
  target_link_libraries(${suite}_test PRIVATE
    ${suite}-cases robustness program-runner GTest::gtest_main)
  gtest_discover_tests(${suite}_test
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${test_properties})
endforeach()
