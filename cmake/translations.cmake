# The translations of the manual pages and of the zip's README, made by
# po4a at configure time from the English and po/<language>.po, as
# po/po4a.cfg says, into the build folder: pt.po there is the source's,
# merged with the English of this checkout, which the test translations
# reads for what is left to translate.
#   TRANSLATIONS          the languages, as po/po4a.cfg lists them
#   TRANSLATIONS_DIR      where po4a wrote, and <language>.po merged
#   TRANSLATED_PAGES_<language>     the manual pages, as the install
#                                   names them, relative to man/<language>
#   TRANSLATED_README_<language>    the zip's README template, with its
#                                   parts beside it as the account reads them
#   TRANSLATED_README_PARTS_<language>  those parts, the template included
#   README_NAME_<language>          the name of that README in the zip
set(config ${PROJECT_SOURCE_DIR}/po/po4a.cfg)
file(STRINGS ${config} languages REGEX "^\\[po4a_langs\\]")
string(REGEX REPLACE "^\\[po4a_langs\\][ \t]*" "" languages "${languages}")
string(REGEX REPLACE "[ \t]+" ";" TRANSLATIONS "${languages}")
if(NOT TRANSLATIONS)
  message(FATAL_ERROR "${config} lists no language")
endif()
# A README's name in the language of its readers, which Explorer shows
# beside the English one.
set(README_NAME_pt LEIA-ME.txt)

find_program(PO4A po4a REQUIRED DOC "po4a, which writes the translations")
set(TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/po4a)
file(REMOVE_RECURSE ${TRANSLATIONS_DIR})
file(MAKE_DIRECTORY ${TRANSLATIONS_DIR}/po)
# po4a reads a PO file from --destdir before --srcdir: each is copied
# there first, so that the source's is the one merged.
set(inputs ${config})
foreach(language IN LISTS TRANSLATIONS)
  if(NOT DEFINED README_NAME_${language})
    message(FATAL_ERROR "cmake/translations.cmake names no README for "
      "the language ${language}: set README_NAME_${language}")
  endif()
  file(COPY ${PROJECT_SOURCE_DIR}/po/${language}.po
    DESTINATION ${TRANSLATIONS_DIR}/po)
  list(APPEND inputs ${PROJECT_SOURCE_DIR}/po/${language}.po)
endforeach()
# po4a hands the PO files' paths to msgmerge through the shell, unquoted:
# they are given from where they lie, which no blank in the checkout's
# path then reaches.
execute_process(
  COMMAND ${PO4A} --quiet --force --srcdir ${PROJECT_SOURCE_DIR}
    --destdir . ${config}
  WORKING_DIRECTORY ${TRANSLATIONS_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "po4a failed on ${config}:\n${output}")
endif()
if(NOT output STREQUAL "")
  message(WARNING "po4a on ${config}:\n${output}")
endif()

# What po4a translates, read again at the next build when it changes;
# the zip's README is the parts of it in packaging/windows/.
file(STRINGS ${config} masters REGEX "^\\[type: [a-z]+\\] ")
set(readme_parts)
foreach(master IN LISTS masters)
  string(REGEX REPLACE "^\\[type: [a-z]+\\] +([^ ]+).*" "\\1" master "${master}")
  list(APPEND inputs ${PROJECT_SOURCE_DIR}/${master})
  if(master MATCHES "^packaging/windows/([^/]+)$")
    list(APPEND readme_parts ${CMAKE_MATCH_1})
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
# The zip takes a translation of every part of its README, as it takes
# the English: a part that po4a does not translate would be missing, or
# stale in a build folder that held it before.
file(GLOB english_parts CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/packaging/windows
  ${PROJECT_SOURCE_DIR}/packaging/windows/*.txt)
foreach(part IN LISTS english_parts)
  if(NOT part IN_LIST readme_parts)
    message(FATAL_ERROR "${config} has no line for "
      "packaging/windows/${part}, a part of the zip's README, which the "
      "zip takes translated too")
  endif()
endforeach()

foreach(language IN LISTS TRANSLATIONS)
  set(TRANSLATED_PAGES_${language})
  foreach(program IN LISTS PROGRAMS)
    set(page ${TRANSLATIONS_DIR}/man/${language}/${program}.1)
    if(NOT EXISTS ${page})
      message(FATAL_ERROR "po4a wrote no ${page}: ${config} has no line "
        "for ${program}/${program}.1")
    endif()
    # The footer names the release, as in the English.
    configure_file(${page} man/${language}/${program}.1 @ONLY)
    list(APPEND TRANSLATED_PAGES_${language} ${program}.1)
  endforeach()
  # Copied only when changed, so that the account is not written again
  # at every configure.
  set(readme ${PROJECT_BINARY_DIR}/windows/${language})
  file(MAKE_DIRECTORY ${readme})
  set(TRANSLATED_README_PARTS_${language})
  foreach(part IN LISTS readme_parts)
    file(COPY_FILE ${TRANSLATIONS_DIR}/windows/${language}/${part}
      ${readme}/${part} ONLY_IF_DIFFERENT)
    list(APPEND TRANSLATED_README_PARTS_${language} ${readme}/${part})
  endforeach()
  set(TRANSLATED_README_${language} ${readme}/README.txt)
endforeach()
