# What an install puts where, and the packages CPack makes of it: a zip on
# Windows and, for PORTABLE_ARCHIVE, a tarball for any Linux. The Debian
# packages are made by debhelper from the same install (debian/).
#   INSTALLED_FILES       what an install holds, relative to its prefix,
#                         beside the notices under NOTICES
#   PROGRAMS_DESTINATION  where in it the programs are
#   WINDOWS_TEXTS         which of its files are texts written for
#                         Notepad, and WINDOWS_SOURCES what each says
#   READMES               which of its files are READMEs, which the
#                         account fills in from their templates
#   PACKAGE_FILE          the package that cpack makes, if any
#   PACKAGE_TOP           the folder in the package that holds the install
#   PACKAGED_FILES        what the package holds, relative to its root
#   MANUAL_PAGES          the programs' manual pages, as they are installed,
#                         the translations' included

# The manual pages name the release in their footers.
set(MANUAL_PAGES)
foreach(program IN LISTS PROGRAMS)
  configure_file(${PROJECT_SOURCE_DIR}/${program}/${program}.1
    man/${program}.1 @ONLY)
  list(APPEND MANUAL_PAGES ${PROJECT_BINARY_DIR}/man/${program}.1)
endforeach()
# Their translations, and the zip README's.
include(${CMAKE_CURRENT_LIST_DIR}/translations.cmake)
foreach(language IN LISTS TRANSLATIONS)
  foreach(page IN LISTS TRANSLATED_PAGES_${language})
    list(APPEND MANUAL_PAGES ${PROJECT_BINARY_DIR}/man/${language}/${page})
  endforeach()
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
# the maps of their links: the link record (LINK_RECORD) that says which
# it is, the notices it owes and the README that names it are written
# from the maps once the programs are linked, into NOTICES_DIR, by the
# account in licensing/, which asks Debian's package database.
#   NOTICES  where the package holds the notices
set(THIRD_PARTY_NOTICES OFF)
if(PORTABLE_ARCHIVE OR PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  set(THIRD_PARTY_NOTICES ON)
  set(NOTICES_DIR ${PROJECT_BINARY_DIR}/notices)
  set(LINK_RECORD ${NOTICES_DIR}/link-record)
  set(links)
  set(linked)
  foreach(program IN LISTS PROGRAMS)
    list(APPEND links ${program}=${${program}_FILE}.map)
    list(APPEND linked ${${program}_FILE})
  endforeach()
  find_program(programs_compiler ${PROGRAMS_CXX_COMPILER} REQUIRED)
  set(template_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
  set(options --kind linux --docdir ${CMAKE_INSTALL_DOCDIR})
  set(NOTICES ${CMAKE_INSTALL_DOCDIR}/third-party)
  set(translated_templates)
  if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
    set(template_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(options --kind windows --docdir . --license ${PROJECT_SOURCE_DIR}/LICENSE)
    foreach(language IN LISTS TRANSLATIONS)
      list(APPEND options --translation
        ${TRANSLATED_README_${language}}=${README_NAME_${language}})
      list(APPEND translated_templates ${TRANSLATED_README_PARTS_${language}})
    endforeach()
    if(AUTHENTICODE_PUBLISHER)
      list(APPEND options --publisher ${AUTHENTICODE_PUBLISHER})
    endif()
    set(NOTICES THIRD-PARTY-NOTICES.txt)
  else()
    # How to link the programs again with a changed C library, as the
    # README says it: the preset of this archive, where the programs
    # land, from the source folder, the Debian packages it takes, and the
    # architectures that dpkg must add for them.
    set(preset archive)
    set(relinked ${PROJECT_BINARY_DIR})
    set(relink_uses relink)
    if(PROGRAMS_TOOLCHAIN_FILE)
      include(${PROJECT_SOURCE_DIR}/cmake/architecture.cmake)
      architecture(PROCESSOR ${PROGRAMS_SYSTEM_PROCESSOR} target)
      set(preset archive-${PROGRAMS_SYSTEM_PROCESSOR})
      set(relinked ${PROJECT_BINARY_DIR}/programs)
      set(relink_uses -a ${target_DEBIAN} relink)
    endif()
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/release/needs ${relink_uses}
      OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" packages "${packages}")
    execute_process(
      COMMAND ${PROJECT_SOURCE_DIR}/runs/foreign-architectures ${packages}
      OUTPUT_VARIABLE architectures OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" architectures "${architectures}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/release/packages)
    cmake_path(RELATIVE_PATH relinked BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    list(JOIN packages " " packages)
    list(APPEND options --relink-preset ${preset} --relink-folder ${relinked}
      --relink-packages ${packages})
    foreach(architecture IN LISTS architectures)
      list(APPEND options --relink-architecture ${architecture})
    endforeach()
  endif()
  # Debian's own Python, whose module debian reads the licence table;
  # -B, so that it writes no compiled module into the source folder.
  find_program(ACCOUNT_PYTHON python3 HINTS /usr/bin REQUIRED
    DOC "The Python 3 that runs the account, licensing/")
  file(GLOB account CONFIGURE_DEPENDS LIST_DIRECTORIES false
    ${PROJECT_SOURCE_DIR}/licensing/*)
  file(GLOB templates CONFIGURE_DEPENDS ${template_dir}/*.txt)
  file(GLOB licence_texts ${PROJECT_SOURCE_DIR}/packaging/licence-texts/*)
  add_custom_command(OUTPUT ${LINK_RECORD}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}
      ${ACCOUNT_PYTHON} -B -m licensing notices --output ${NOTICES_DIR}
      --build ${PROJECT_BINARY_DIR} --compiler ${programs_compiler}
      --licences ${PROJECT_SOURCE_DIR}/packaging/licenses
      --template ${template_dir}/README.txt --top ${PACKAGE_TOP}
      --source-tarball ${PROJECT_NAME}_${PROJECT_VERSION}.tar.xz
      --source-folder ${PROJECT_NAME}-${PROJECT_VERSION}
      ${options} ${links}
    DEPENDS ${linked} ${account} ${templates} ${translated_templates}
      ${licence_texts}
      ${PROJECT_SOURCE_DIR}/packaging/licenses ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Reading what the programs were linked with"
    VERBATIM)
  add_custom_target(notices ALL DEPENDS ${LINK_RECORD})
  add_dependencies(notices ${PROGRAMS_TARGET})
endif()

set(WINDOWS_TEXTS)
set(WINDOWS_SOURCES)
set(READMES)
if(PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  # The texts, each as Notepad reads it: the license, the README, its
  # translations and the notices.
  set(READMES README.txt)
  foreach(language IN LISTS TRANSLATIONS)
    list(APPEND READMES ${README_NAME_${language}})
  endforeach()
  set(names LICENSE.txt ${READMES})
  foreach(name IN LISTS names ITEMS THIRD-PARTY-NOTICES.txt)
    install(FILES ${NOTICES_DIR}/${name} DESTINATION .)
    list(APPEND INSTALLED_FILES ${name})
    list(APPEND WINDOWS_TEXTS ${name})
    list(APPEND WINDOWS_SOURCES ${NOTICES_DIR}/texts/${name})
  endforeach()
else()
  foreach(program IN LISTS PROGRAMS)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/man1/${program}.1)
  endforeach()
  # man finds a page of man/<language> for every locale of that language,
  # pt_PT and pt_BR alike for pt.
  foreach(language IN LISTS TRANSLATIONS)
    foreach(page IN LISTS TRANSLATED_PAGES_${language})
      install(FILES ${PROJECT_BINARY_DIR}/man/${language}/${page}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
      list(APPEND INSTALLED_FILES ${CMAKE_INSTALL_MANDIR}/${language}/man1/${page})
    endforeach()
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
    set(READMES README.txt)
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
