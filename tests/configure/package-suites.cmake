# Every suite again, run on the package's programs as it holds them,
# each linked with the cases that suites.cmake compiled.
set(packaged_paths)
foreach(program IN LISTS PROGRAMS)
  list(APPEND packaged_paths
    ${unpacked}/${programs}/${program}${PROGRAMS_SUFFIX})
endforeach()
add_runner(package-runner LAUNCHER ${package_launcher} PATHS ${packaged_paths})
foreach(program suite IN ZIP_LISTS PROGRAMS suites)
  add_executable(${suite}_package_test)
  target_link_libraries(${suite}_package_test PRIVATE
    ${suite}-cases robustness package-runner GTest::gtest_main)
  add_test(NAME package-${program} COMMAND ${suite}_package_test)
  set_tests_properties(package-${program} PROPERTIES
    FIXTURES_REQUIRED "package;${wine_fixture}")
  if(package_launcher)
    set_tests_properties(package-${program} PROPERTIES
      TIMEOUT ${emulated_timeout})
  endif()
  list(APPEND package_tests package-${program})
endforeach()
