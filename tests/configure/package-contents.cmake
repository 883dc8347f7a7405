# What a user gets from the package, once unpacked: its files and what
# they say, which tests/package_test.cpp checks against package.hpp, a
# header written here of what the build says the package holds.
include(${CMAKE_CURRENT_LIST_DIR}/cxx-string.cmake)

set(package_files)
foreach(file IN LISTS PACKAGED_FILES)
  cxx_string(file "${file}")
  string(APPEND package_files "    ${file},\n")
endforeach()
set(package_programs)
foreach(file IN LISTS executables)
  cxx_string(file "${file}")
  string(APPEND package_programs "    ${file},\n")
endforeach()
set(package_readmes)
if(NOT package_kind STREQUAL "deb")
  foreach(readme IN LISTS READMES)
    cxx_string(readme "${PACKAGE_TOP}/${readme}")
    string(APPEND package_readmes "    ${readme},\n")
  endforeach()
endif()
set(package_texts)
foreach(text source IN ZIP_LISTS WINDOWS_TEXTS WINDOWS_SOURCES)
  cxx_string(text "${PACKAGE_TOP}/${text}")
  cxx_string(source "${source}")
  string(APPEND package_texts "    {${text}, ${source}},\n")
endforeach()
# Where the package holds the notices of the code of others that its
# programs carry, and where the account wrote them.
set(package_notices)
set(package_notices_written)
if(NOT package_kind STREQUAL "deb" AND THIRD_PARTY_NOTICES)
  set(package_notices ${PACKAGE_TOP}/${NOTICES})
  set(package_notices_written ${NOTICES_DIR}/${NOTICES})
endif()
cxx_string(package_notices "${package_notices}")
cxx_string(package_notices_written "${package_notices_written}")
cxx_string(package_unpacked "${unpacked}")
cxx_string(package_top "${PACKAGE_TOP}")
cxx_string(package_name "${PROJECT_NAME}")
cxx_string(package_version "${PROJECT_VERSION}")
file(CONFIGURE OUTPUT package.hpp @ONLY CONTENT [[
// Where the package was unpacked and what it holds there.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace package {

inline const std::string unpacked = @package_unpacked@;
// The folder that holds the rest.
inline const std::string top = @package_top@;
// The release that the package is part of.
inline const std::string name = @package_name@;
inline const std::string version = @package_version@;
// The release's date, in seconds since 1970, that every file carries.
inline constexpr long long date = @SOURCE_DATE_EPOCH@;
inline const std::vector<std::string> files = {
@package_files@};
// Where it holds the notices of the libraries that its programs carry,
// a folder of one folder a library or one text, and where the account of
// them wrote them: empty where its programs carry no library.
inline const std::string notices = @package_notices@;
inline const std::string notices_written = @package_notices_written@;
inline const std::vector<std::string> programs = {
@package_programs@};
// Its READMEs, as filled in for it.
inline const std::vector<std::string> readmes = {
@package_readmes@};
// Text files written for Notepad, and what they say.
inline const std::vector<std::pair<std::string, std::string>> texts = {
@package_texts@};

}  // namespace package
]])
add_executable(package_test ${PROJECT_SOURCE_DIR}/tests/package_test.cpp)
target_include_directories(package_test PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(package_test PRIVATE GTest::gtest_main project-options)
add_test(NAME package COMMAND package_test)
set_tests_properties(package PROPERTIES FIXTURES_REQUIRED package)
list(APPEND package_tests package)
