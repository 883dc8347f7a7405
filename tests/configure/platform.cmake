# Where the programs under test run, which every part of the tests reads:
#   crlf                1 where the programs end their lines with CR LF
#   wine_environment    what each run under wine takes, else empty
#   wine_fixture        the fixture that starts and stops wine, else empty
#   test_properties     what every test that runs the programs takes
#   emulated_timeout    the timeout of a test that runs them under emulation
#   runs_under_wine(<variable> [<launcher word>...])
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  set(crlf 1)
else()
  set(crlf 0)
endif()

# wine starts its background services on the first run in a new prefix,
# and they would hold that run's pipes open: the prefix is made before
# the tests, and one server serves them all. Its menu builder, which
# would write into the user's home, is left out. Its 32-bit fontconfig
# finds no system cache of its own architecture where fc-cache made only
# the native one, as Debian's does, and writes one into XDG_CACHE_HOME,
# which is then in the build folder.
function(runs_under_wine variable)
  set(${variable} OFF PARENT_SCOPE)
  if(ARGN)
    list(GET ARGN 0 command)
    if(command MATCHES "(^|/)wine[^/]*$")
      set(${variable} ON PARENT_SCOPE)
    endif()
  endif()
endfunction()
set(test_properties)
set(wine_fixture)
set(wine_environment)
runs_under_wine(wine ${PROGRAMS_LAUNCHER})
if(wine)
  set(wine_environment
    WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-prefix WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe=d
    XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/wine-cache)
  add_test(NAME wine-start COMMAND sh -c [[
    exec </dev/null >/dev/null 2>&1
    mkdir -p "$WINEPREFIX" && wineserver -p && wineboot -i]])
  add_test(NAME wine-stop COMMAND wineserver -k)
  set_tests_properties(wine-start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
  set_tests_properties(wine-stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")
  set(wine_fixture wine)
  set(test_properties FIXTURES_REQUIRED wine)
endif()
# Under an emulator each run of a program costs tens of times what it
# costs natively: on two processors the random answers alone take longer
# than the test presets' timeout, a guard against hangs that each run's
# own time limit already bounds.
set(emulated_timeout 900)
if(PROGRAMS_LAUNCHER)
  list(APPEND test_properties TIMEOUT ${emulated_timeout})
endif()
