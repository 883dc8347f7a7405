# A runner of the programs in one place, for the suites: a library of
# tests/program.cpp with a header of its own, target.hpp, that names the
# command that runs each program there and its path, in the order of
# PROGRAMS. It reads platform.cmake's crlf and wine_environment.
#   add_runner(<target> [LAUNCHER <word>...] PATHS <path>...)
include(${CMAKE_CURRENT_LIST_DIR}/cxx-string.cmake)

set(RANDOM_ANSWERS 3000 CACHE STRING
  "How many random answers each program gets in the robustness test")
set(EMULATED_RANDOM_ANSWERS 1000 CACHE STRING
  "How many random answers each program gets under qemu-user")

# Each program run under wine gets wine's environment through env, since
# the tests that GoogleTest discovers take a single variable from ctest.
function(add_runner target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LAUNCHER;PATHS")
  runs_under_wine(wine ${arg_LAUNCHER})
  if(wine)
    list(PREPEND arg_LAUNCHER env ${wine_environment})
  endif()
  set(launcher)
  foreach(word IN LISTS arg_LAUNCHER)
    cxx_string(word "${word}")
    string(APPEND launcher "${word}, ")
  endforeach()
  set(programs)
  foreach(program path IN ZIP_LISTS PROGRAMS arg_PATHS)
    cxx_string(program "${program}")
    cxx_string(path "${path}")
    string(APPEND programs "    {${program}, ${path}},\n")
  endforeach()
  cxx_string(scratch "${CMAKE_CURRENT_BINARY_DIR}")
  file(GENERATE OUTPUT ${target}/$<CONFIG>/target.hpp CONTENT "\
// The programs that this runner runs: what runs each, before its path,
// and where each is.
#pragma once

#include <string>
#include <vector>

namespace program::target {

inline const std::vector<std::string> launcher = {${launcher}};

struct Program {
	const char* command;
	const char* path;
};

inline constexpr Program programs[] = {
${programs}};

inline constexpr const char* scratch = ${scratch};

}  // namespace program::target
")
  set(answers ${RANDOM_ANSWERS})
  if(arg_LAUNCHER AND NOT wine)
    set(answers ${EMULATED_RANDOM_ANSWERS})
  endif()
  add_library(${target} STATIC ${PROJECT_SOURCE_DIR}/tests/program.cpp)
  target_include_directories(${target}
    PUBLIC ${PROJECT_SOURCE_DIR}/tests
    PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}/$<CONFIG>)
  target_link_libraries(${target} PUBLIC project-options GTest::gtest)
  target_compile_definitions(${target} PRIVATE PROGRAMS_WRITE_CRLF=${crlf}
    RANDOM_ANSWERS=${answers})
endfunction()
