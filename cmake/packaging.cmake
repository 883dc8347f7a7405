# What an install puts where, and the packages CPack makes of it: a zip on
# Windows and, for PORTABLE_ARCHIVE, a tarball for any Linux. The Debian
# packages are made by debhelper from the same install (debian/).
#   INSTALLED_FILES       what an install holds, relative to its prefix,
#                         beside the notices that NOTICES_INSTALLED lists
#   PROGRAMS_DESTINATION  where in it the programs are
#   WINDOWS_TEXTS         which of its files are texts written for
#                         Notepad, and WINDOWS_SOURCES what each says
#   PACKAGE_FILE          the package that cpack makes, if any
#   PACKAGE_TOP           the folder in the package that holds the install
#   PACKAGED_FILES        what the package holds, relative to its root
#   MANUAL_PAGES          the programs' manual pages, as they are installed

# The manual pages name the release in their footers.
set(MANUAL_PAGES)
foreach(program IN LISTS PROGRAMS)
  configure_file(${PROJECT_SOURCE_DIR}/${program}/${program}.1
    man/${program}.1 @ONLY)
  list(APPEND MANUAL_PAGES ${PROJECT_BINARY_DIR}/man/${program}.1)
endforeach()

# On Windows one folder: the programs beside their README and license.
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  set(PROGRAMS_DESTINATION .)
else()
  set(PROGRAMS_DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(INSTALLED_FILES)
foreach(program IN LISTS PROGRAMS)
  cmake_path(APPEND PROGRAMS_DESTINATION ${program}${PROGRAMS_SUFFIX}
    OUTPUT_VARIABLE file)
  cmake_path(NORMAL_PATH file)
  list(APPEND INSTALLED_FILES ${file})
endforeach()
# A cross build's programs are files to this build, not targets.
if(PROGRAMS_TOOLCHAIN_FILE)
  foreach(program IN LISTS PROGRAMS)
    install(PROGRAMS ${${program}_FILE} DESTINATION ${PROGRAMS_DESTINATION})
  endforeach()
else()
  install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${PROGRAMS_DESTINATION})
endif()

# The package that cpack makes, if any, and the one folder it holds: the
# texts in it name that folder.
set(PACKAGE_FILE)
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_GENERATOR ZIP)
  # Named after the programs' platform, which a cross build's host is not.
  if((PROGRAMS_TOOLCHAIN_FILE AND PROGRAMS_SYSTEM_PROCESSOR MATCHES "86$") OR
      (NOT PROGRAMS_TOOLCHAIN_FILE AND CMAKE_SIZEOF_VOID_P EQUAL 4))
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
  set(CPACK_PACKAGE_FILE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  set(PACKAGE_FILE ${CPACK_PACKAGE_FILE_NAME}.zip)
  find_program(CPACK_DIALOGOS_STRIP_NONDETERMINISM strip-nondeterminism)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/packing/normalize.cmake)
elseif(PORTABLE_ARCHIVE)
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/packing/tarball.cmake)
  # Named by the processor as uname -m reports it, which is how a user
  # finds the right one.
  set(CPACK_PACKAGE_FILE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${PROGRAMS_SYSTEM_PROCESSOR})
  set(PACKAGE_FILE ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
endif()
set(PACKAGE_TOP ${CPACK_PACKAGE_FILE_NAME})

# The code of others that the programs of a package carry is read from
# their links, once they are linked: the notices and the README that say
# which it is, and the link record (LINK_RECORD) that the release's SBOM
# is made of, are written then, into NOTICES_DIR. That takes Debian's
# package database, so a build on Windows itself installs neither.
#   NOTICES_INSTALLED  the file that lists the notices, as the package
#                      holds them; NOTICES, where they are in it
set(THIRD_PARTY_NOTICES OFF)
if(PORTABLE_ARCHIVE OR
    (PROGRAMS_SYSTEM_NAME STREQUAL "Windows" AND NOT CMAKE_HOST_WIN32))
  set(THIRD_PARTY_NOTICES ON)
  set(LINK_RECORD ${PROJECT_BINARY_DIR}/link-record)
  set(NOTICES_DIR ${PROJECT_BINARY_DIR}/notices)
  set(NOTICES_INSTALLED ${NOTICES_DIR}/installed)
  set(maps)
  foreach(program IN LISTS PROGRAMS)
    list(APPEND maps ${${program}_FILE}.map)
  endforeach()
  find_program(programs_compiler ${PROGRAMS_CXX_COMPILER} REQUIRED)
  if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
    set(kind windows)
    set(NOTICES THIRD-PARTY-NOTICES.txt)
  else()
    set(kind linux)
    set(NOTICES ${CMAKE_INSTALL_DOCDIR}/third-party)
  endif()
  add_custom_target(notices ALL
    COMMAND ${CMAKE_COMMAND}
      "-DPROGRAMS=$<JOIN:${PROGRAMS},$<SEMICOLON>>"
      "-DMAPS=$<JOIN:${maps},$<SEMICOLON>>"
      -DCOMPILER=${programs_compiler} -DBUILD=${PROJECT_BINARY_DIR}
      -DLICENSES=${PROJECT_SOURCE_DIR}/packaging/licenses -DRECORD=${LINK_RECORD}
      -P ${PROJECT_SOURCE_DIR}/packaging/link-record.cmake
    COMMAND ${CMAKE_COMMAND}
      -DRECORD=${LINK_RECORD} -DKIND=${kind}
      -DTEMPLATE=${PROJECT_SOURCE_DIR}/packaging/${kind}/README.txt
      -DPACKAGE_TOP=${PACKAGE_TOP} -DDOCDIR=${CMAKE_INSTALL_DOCDIR}
      -DSOURCE_TARBALL=${PROJECT_NAME}_${PROJECT_VERSION}.tar.xz
      -DOUT=${NOTICES_DIR} -P ${PROJECT_SOURCE_DIR}/packaging/notices.cmake
    COMMENT "Reading what the programs were linked with"
    VERBATIM)
  add_dependencies(notices ${PROGRAMS_TARGET})
endif()

set(WINDOWS_TEXTS)
set(WINDOWS_SOURCES)
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  # Notepad's texts: the license, as the notices are.
  include(${CMAKE_CURRENT_LIST_DIR}/notepad.cmake)
  write_for_notepad(${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_BINARY_DIR}/LICENSE.txt)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  list(APPEND INSTALLED_FILES LICENSE.txt)
  list(APPEND WINDOWS_TEXTS LICENSE.txt)
  list(APPEND WINDOWS_SOURCES ${PROJECT_SOURCE_DIR}/LICENSE)
  if(THIRD_PARTY_NOTICES)
    foreach(name README.txt THIRD-PARTY-NOTICES.txt)
      install(FILES ${NOTICES_DIR}/${name} DESTINATION .)
      list(APPEND INSTALLED_FILES ${name})
      list(APPEND WINDOWS_TEXTS ${name})
      list(APPEND WINDOWS_SOURCES ${NOTICES_DIR}/texts/${name})
    endforeach()
  endif()
else()
  foreach(program IN LISTS PROGRAMS)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/man1/${program}.1)
  endforeach()
  # The license in Debian's machine-readable form, and what each release
  # changed: the files that the Debian package carries, in every install.
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright
    ${PROJECT_SOURCE_DIR}/debian/changelog
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  list(APPEND INSTALLED_FILES
    ${CMAKE_INSTALL_DOCDIR}/copyright ${CMAKE_INSTALL_DOCDIR}/changelog)
  if(PORTABLE_ARCHIVE)
    # The archive's folder is a prefix of its own: what lies at its top
    # tells how to run the programs or copy them into another prefix.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${NOTICES_DIR}/README.txt
      DESTINATION .)
    install(DIRECTORY ${NOTICES_DIR}/${NOTICES}
      DESTINATION ${CMAKE_INSTALL_DOCDIR})
    list(APPEND INSTALLED_FILES LICENSE README.txt)
  endif()
endif()

if(NOT PACKAGE_FILE)
  return()
endif()
set(PACKAGED_FILES)
foreach(file IN LISTS INSTALLED_FILES)
  list(APPEND PACKAGED_FILES ${PACKAGE_TOP}/${file})
endforeach()

set(CPACK_PACKAGE_VENDOR ${PROJECT_AUTHORS})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
# Two builds of a release make the same packages, bit for bit.
set(CPACK_DIALOGOS_SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packing/cpack-options.cmake)
include(CPack)
