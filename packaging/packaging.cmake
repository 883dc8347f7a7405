# What an install puts where, and the packages CPack makes of it: a
# Debian package on Linux, a zip on Windows.
#   INSTALLED_FILES       what an install holds, relative to its prefix
#   PROGRAMS_DESTINATION  where in it the programs are
#   WINDOWS_TEXTS         which of its files are texts written for
#                         Notepad, and WINDOWS_SOURCES what each is made of
#   PACKAGE_FILE          the package that PACKAGE_GENERATOR makes
#   PACKAGE_TOP           where in the package the install lies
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

set(WINDOWS_TEXTS)
set(WINDOWS_SOURCES)
# What a Debian package holds compressed.
set(CPACK_GZIP_FILES)
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  # UTF-8 with a byte-order mark and CR LF line ends, which every Notepad
  # since Windows 7 shows right; without the mark, one before Windows 10
  # would take the text for its ANSI code page.
  string(ASCII 239 187 191 bom)
  set(names README.txt LICENSE.txt)
  set(sources ${CMAKE_CURRENT_LIST_DIR}/windows/README.txt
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
    list(APPEND CPACK_GZIP_FILES ${CMAKE_INSTALL_MANDIR}/man1/${program}.1)
  endforeach()

  # The license as a machine-readable Debian copyright file, made from
  # LICENSE so that the two never disagree.
  string(REPLACE "\n\n" "\n.\n" LICENSE_TEXT "${PROJECT_LICENSE}")
  string(REPLACE "\n" "\n " LICENSE_TEXT " ${LICENSE_TEXT}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/copyright
    ${CMAKE_CURRENT_LIST_DIR}/changelog
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  list(APPEND INSTALLED_FILES
    ${CMAKE_INSTALL_DOCDIR}/copyright ${CMAKE_INSTALL_DOCDIR}/changelog)
  list(APPEND CPACK_GZIP_FILES ${CMAKE_INSTALL_DOCDIR}/changelog)
endif()

set(CPACK_PACKAGE_CONTACT "dialogos maintainers <dialogos@example.org>"
  CACHE STRING "Who publishes the packages: the Maintainer of the .deb")
set(CPACK_PACKAGE_VENDOR ${PROJECT_AUTHORS})
set(CPACK_PACKAGE_DESCRIPTION [[
marital-status writes a marital status in words from its one-letter code,
grade-class writes the verbal class of a grade on the scale 0 to 20, and
salary-update writes a salary less 5 % or 10 % with two decimals. Their
dialogue is in Portuguese and their text in ISO 8859-1 (Latin-1).]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Two builds of a release make the same packages, bit for bit.
set(CPACK_DIALOGOS_SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake)
# Folders as Debian policy has them, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
find_program(CPACK_DIALOGOS_STRIP_NONDETERMINISM strip-nondeterminism)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)

find_program(DPKG dpkg)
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
  set(PACKAGE_TOP ${CPACK_PACKAGE_FILE_NAME})
elseif(DPKG)
  set(CPACK_GENERATOR DEB)
  execute_process(COMMAND ${DPKG} --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_FILE_NAME
    ${PROJECT_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The programs serve a machine of any architecture alike. CPack has no
  # variable for the Multi-Arch field, and writes each field's value as
  # it stands on one line: the field rides on the line of another.
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional\nMulti-Arch: foreign")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress.cmake)
  set(PACKAGE_FILE ${CPACK_DEBIAN_FILE_NAME})
  string(REGEX REPLACE "^/" "" PACKAGE_TOP ${CPACK_PACKAGING_INSTALL_PREFIX})
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
  set(PACKAGE_FILE ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
  set(PACKAGE_TOP ${CPACK_PACKAGE_FILE_NAME})
endif()
set(PACKAGE_GENERATOR ${CPACK_GENERATOR})
include(CPack)

set(PACKAGED_FILES)
foreach(file IN LISTS INSTALLED_FILES)
  if(PACKAGE_GENERATOR STREQUAL "DEB" AND file IN_LIST CPACK_GZIP_FILES)
    string(APPEND file .gz)
  endif()
  list(APPEND PACKAGED_FILES ${PACKAGE_TOP}/${file})
endforeach()
