# What an install puts where, and the packages CPack makes of it: a zip on
# Windows and, for PORTABLE_ARCHIVE, a tarball for any Linux. The Debian
# packages are made by debhelper from the same install (debian/).
#   INSTALLED_FILES       what an install holds, relative to its prefix
#   PROGRAMS_DESTINATION  where in it the programs are
#   WINDOWS_TEXTS         which of its files are texts written for
#                         Notepad, and WINDOWS_SOURCES what each is made of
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
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
elseif(PORTABLE_ARCHIVE)
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tarball.cmake)
  # Named by the processor as uname -m reports it, which is how a user
  # finds the right one.
  set(CPACK_PACKAGE_FILE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${PROGRAMS_SYSTEM_PROCESSOR})
  set(PACKAGE_FILE ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
endif()
set(PACKAGE_TOP ${CPACK_PACKAGE_FILE_NAME})

set(WINDOWS_TEXTS)
set(WINDOWS_SOURCES)
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  # UTF-8 with a byte-order mark and CR LF line ends, which every Notepad
  # since Windows 7 shows right; without the mark, one before Windows 10
  # would take the text for its ANSI code page.
  # The README names the release's folder, filled in here.
  string(ASCII 239 187 191 bom)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt
    texts/README.txt @ONLY)
  set(names README.txt LICENSE.txt)
  set(sources ${PROJECT_BINARY_DIR}/texts/README.txt
    ${PROJECT_SOURCE_DIR}/LICENSE)
  foreach(name source IN ZIP_LISTS names sources)
    file(READ ${source} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${PROJECT_BINARY_DIR}/${name} "${bom}${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    install(FILES ${PROJECT_BINARY_DIR}/${name} DESTINATION .)
    list(APPEND INSTALLED_FILES ${name})
    list(APPEND WINDOWS_TEXTS ${name})
    list(APPEND WINDOWS_SOURCES ${source})
  endforeach()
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
    configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/README.txt
      texts/README.txt @ONLY)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
      ${PROJECT_BINARY_DIR}/texts/README.txt DESTINATION .)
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
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake)
include(CPack)
