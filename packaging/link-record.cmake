# Reads the linker's map of each program and writes which Debian packages
# the code of others in it came from: the link record, from which the
# notices that a package carries, its README and the release's SBOM are
# made. An input counts when the linker loaded it as an object file, or
# took at least one member from it as an archive; the program's own
# objects, which lie in the build, do not.
#   cmake -DPROGRAMS="a;b" -DMAPS="a.map;b.map" -DCOMPILER=/usr/bin/g++
#     -DBUILD=<build folder> -DLICENSES=packaging/licenses -DRECORD=<file>
#     -P link-record.cmake
# With no program, for a build that links none of it statically, the
# record names the compiler alone.
#
# The record is a table, a tab between fields:
#   linked    program  package  architecture  version  source  version  licence
#   compiler  -        package  architecture  version  source  version  licence
# where package is the binary package, source and its version the source
# package it is built from, and licence an SPDX expression.
cmake_minimum_required(VERSION 3.25)
find_program(DPKG_QUERY dpkg-query REQUIRED)

# The licence that each library declares, by source package.
file(STRINGS ${LICENSES} rows REGEX "^[^#]")
foreach(row IN LISTS rows)
  if(row MATCHES "^([^ \t]+)[ \t]+(.+)$")
    set(licence_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()

# The Debian package that holds each file, asked of dpkg all at once:
# package_of_<SHA-1 of the file's path>.
function(packages_of)
  execute_process(COMMAND ${DPKG_QUERY} --search ${ARGN}
    OUTPUT_VARIABLE found ERROR_QUIET)
  string(REPLACE "\n" ";" found "${found}")
  foreach(file IN LISTS ARGN)
    set(holder)
    foreach(line IN LISTS found)
      if(line MATCHES "^([^ ,]+): (.+)$" AND CMAKE_MATCH_2 STREQUAL file)
        set(holder ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT holder)
      message(FATAL_ERROR "no Debian package holds ${file}, which a "
        "program is linked with: its licence is unknown")
    endif()
    string(SHA1 key "${file}")
    set(package_of_${key} ${holder} PARENT_SCOPE)
  endforeach()
endfunction()

set(inputs)
foreach(program map IN ZIP_LISTS PROGRAMS MAPS)
  # A member taken from an archive is named at the start of a line,
  # archive(member); every input file is on a LOAD line.
  file(STRINGS ${map} lines REGEX "^(LOAD |/[^ ]*\\.a\\()")
  set(used)
  foreach(line IN LISTS lines)
    if(line MATCHES "^LOAD (.+)$")
      set(file ${CMAKE_MATCH_1})
      if(file MATCHES "\\.a$")
        continue()
      endif()
    elseif(line MATCHES "^(/[^ (]*\\.a)\\(")
      set(file ${CMAKE_MATCH_1})
    endif()
    # Not a file (linker stubs), or one of the program's own.
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
      continue()
    endif()
    cmake_path(NORMAL_PATH file)
    cmake_path(IS_PREFIX BUILD "${file}" own)
    if(NOT own)
      list(APPEND used ${file})
    endif()
  endforeach()
  if(NOT used)
    message(FATAL_ERROR "${map} names no file that ${program} is linked with")
  endif()
  list(REMOVE_DUPLICATES used)
  set(used_by_${program} ${used})
  list(APPEND inputs ${used})
endforeach()
file(REAL_PATH ${COMPILER} compiler)
list(APPEND inputs ${compiler})
list(REMOVE_DUPLICATES inputs)
packages_of(${inputs})
string(SHA1 key "${compiler}")
set(compiler_package ${package_of_${key}})

# What dpkg knows of each package, asked of it all at once, and the
# licence of its source: fields_<package>, the record's fields after the
# program.
function(describe)
  execute_process(COMMAND ${DPKG_QUERY} --show
    "--showformat=\${binary:Package}\t\${Package}\t\${Architecture}\t\${Version}\t\${source:Package}\t\${source:Version}\n"
    ${ARGN}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" found "${found}")
  foreach(line IN LISTS found)
    # Keyed by the name that dpkg --search gives, with its architecture
    # where the package is Multi-Arch: same.
    string(REPLACE "\t" ";" fields "${line}")
    list(POP_FRONT fields package)
    list(GET fields 3 source)
    if(DEFINED licence_${source})
      list(APPEND fields "${licence_${source}}")
    elseif(package STREQUAL compiler_package)
      list(APPEND fields NOASSERTION)
    else()
      message(FATAL_ERROR "${LICENSES} names no licence for ${source}, "
        "the source of ${package}, which a program is linked with")
    endif()
    list(JOIN fields "\t" fields)
    set(fields_${package} "${fields}" PARENT_SCOPE)
  endforeach()
endfunction()

set(linked)
foreach(program IN LISTS PROGRAMS)
  set(packages_of_${program})
  foreach(file IN LISTS used_by_${program})
    string(SHA1 key "${file}")
    list(APPEND packages_of_${program} ${package_of_${key}})
  endforeach()
  list(REMOVE_DUPLICATES packages_of_${program})
  list(SORT packages_of_${program})
  list(APPEND linked ${packages_of_${program}})
endforeach()
list(REMOVE_DUPLICATES linked)
describe(${linked} ${compiler_package})

set(record "# made from the linker's maps by packaging/link-record.cmake\n")
foreach(program IN LISTS PROGRAMS)
  foreach(package IN LISTS packages_of_${program})
    string(APPEND record "linked\t${program}\t${fields_${package}}\n")
  endforeach()
endforeach()
string(APPEND record "compiler\t-\t${fields_${compiler_package}}\n")
file(WRITE ${RECORD} "${record}")
