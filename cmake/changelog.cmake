# The release's version, where Debian's tools take it: the header line of
# the newest entry of debian/changelog, "name (version) distribution;
# urgency=...". It is read here without dpkg-parsechangelog, which a
# build of the programs alone has not; the test debian-version holds this
# reading to dpkg's where dpkg-dev is installed.
#
#   changelog_version(<changelog> <variable>) sets <variable> to the
#   version of the first line, which must be a header whose version CMake
#   takes as a project's: one to four numbers, joined by points. Anything
#   else stops the caller, since every file of a release is named by it.
#
#   cmake -DCHANGELOG=<changelog> -P cmake/changelog.cmake prints it.
function(changelog_version changelog variable)
  if(NOT EXISTS "${changelog}")
    message(FATAL_ERROR "there is no ${changelog} to read the version from")
  endif()
  file(READ "${changelog}" head LIMIT 4096)
  string(REGEX REPLACE "\n.*" "" line "${head}")
  if(NOT line MATCHES "^[a-z0-9][a-z0-9.+-]+ \\(([^ ()]+)\\) [^ ;][^;]*; ")
    message(FATAL_ERROR "the first line of ${changelog} is no header of "
      "an entry, \"name (version) distribution; urgency=...\": \"${line}\"")
  endif()
  set(version ${CMAKE_MATCH_1})
  if(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    message(FATAL_ERROR "the version ${version} of ${changelog} is no "
      "project version of CMake: one to four numbers, joined by points")
  endif()
  set(${variable} ${version} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED CHANGELOG)
    message(FATAL_ERROR "CHANGELOG names no changelog to read")
  endif()
  changelog_version("${CHANGELOG}" version)
  # message() writes to standard error; a child's standard output is ours.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${version}"
    COMMAND_ERROR_IS_FATAL ANY)
endif()
