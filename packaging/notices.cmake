# Writes what a package owes the libraries that its programs carry, from
# the link record: each library package's copyright file, with the full
# text of each GNU licence that its licence names, which Debian's
# copyright files only point to in /usr/share/common-licenses; and the
# package's README, which says which libraries these are.
#   cmake -DRECORD=<link record> -DKIND=linux|windows -DTEMPLATE=README.txt
#     -DPACKAGE_TOP=<folder> -DDOCDIR=share/doc/dialogos
#     -DSOURCE_TARBALL=<name>_<version>.tar.xz -DOUT=<folder> -P notices.cmake
#
# In OUT: README.txt, and for linux third-party/<package>/, one folder a
# package, listed in OUT/installed as the package has them, or for
# windows THIRD-PARTY-NOTICES.txt, with the Windows texts in the form of
# Notepad and, in OUT/texts, as they read.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

# The GNU licences whose text must go with the programs, named by the
# files that Debian keeps them in: GPL-3.0-or-later is GPL-3.
function(gnu_licences expression variable)
  string(REGEX MATCHALL "(^|[ (])(L?GPL-[0-9.]+)" ids "${expression}")
  set(names)
  foreach(id IN LISTS ids)
    string(REGEX REPLACE "^[ (]" "" id "${id}")
    string(REGEX REPLACE "\\.0$" "" id "${id}")
    list(APPEND names ${id})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

file(STRINGS ${RECORD} rows REGEX "^linked\t")
set(packages)
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 2 package)
  if(NOT package IN_LIST packages)
    list(APPEND packages ${package})
    list(GET fields 4 version_${package})
    list(GET fields 5 source_${package})
    list(GET fields 7 licence_${package})
  endif()
endforeach()
if(NOT packages)
  message(FATAL_ERROR "${RECORD} names no library")
endif()
list(SORT packages)

set(listing)
set(installed)
set(notices)
set(c_library)
foreach(package IN LISTS packages)
  string(APPEND listing "  ${package} ${version_${package}}, from Debian's "
    "${source_${package}}\n    ${licence_${package}}\n")
  if(source_${package} STREQUAL "glibc")
    set(c_library ${package})
  endif()
  # The package's copyright file, then the licences it points to.
  set(files /usr/share/doc/${package}/copyright)
  gnu_licences("${licence_${package}}" names)
  foreach(name IN LISTS names)
    set(licence /usr/share/common-licenses/${name})
    if(NOT EXISTS ${licence})
      message(FATAL_ERROR "${package}'s licence, ${licence_${package}}, "
        "names ${name}, which ${licence} does not hold")
    endif()
    list(APPEND files ${licence})
  endforeach()
  if(KIND STREQUAL "linux")
    set(folder ${DOCDIR}/third-party/${package})
    file(MAKE_DIRECTORY ${OUT}/${folder})
    foreach(file IN LISTS files)
      cmake_path(GET file FILENAME name)
      file(REAL_PATH ${file} real)
      file(COPY_FILE ${real} ${OUT}/${folder}/${name})
      list(APPEND installed ${folder}/${name})
    endforeach()
  else()
    string(REPEAT "=" 72 rule)
    string(APPEND notices "${rule}\n${package} ${version_${package}}, from "
      "Debian's ${source_${package}}\n${licence_${package}}\n${rule}\n")
    foreach(file IN LISTS files)
      file(READ ${file} text)
      string(APPEND notices "\n---- ${file}\n\n${text}\n")
    endforeach()
  endif()
endforeach()

set(THIRD_PARTY "${listing}")
if(KIND STREQUAL "linux")
  if(NOT c_library)
    message(FATAL_ERROR "${RECORD} names no C library")
  endif()
  set(C_LIBRARY_VERSION ${version_${c_library}})
  set(C_LIBRARY_NOTICES ${DOCDIR}/third-party/${c_library})
  configure_file(${TEMPLATE} ${OUT}/README.txt @ONLY)
  list(JOIN installed "\n" installed)
  file(WRITE ${OUT}/installed "${installed}\n")
else()
  configure_file(${TEMPLATE} ${OUT}/texts/README.txt @ONLY)
  file(WRITE ${OUT}/texts/THIRD-PARTY-NOTICES.txt
    "The code of other projects in the programs of ${PACKAGE_TOP}, and "
    "its notices\n\n${notices}")
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/notepad.cmake)
  foreach(name README.txt THIRD-PARTY-NOTICES.txt)
    write_for_notepad(${OUT}/texts/${name} ${OUT}/${name})
  endforeach()
  file(WRITE ${OUT}/installed "")
endif()
