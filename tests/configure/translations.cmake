# Every English message of the manual pages and the zip's README is
# translated, in each language, and po/<language>.po, which the
# maintainers edit, is laid out as po4a's update lays it out.
find_program(MSGATTRIB msgattrib REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
foreach(language IN LISTS TRANSLATIONS)
  add_test(NAME translations-${language} COMMAND ${CMAKE_COMMAND}
    -DMSGATTRIB=${MSGATTRIB} -DMSGCAT=${MSGCAT}
    -DMERGED=${TRANSLATIONS_DIR}/po/${language}.po
    -DPO=${PROJECT_SOURCE_DIR}/po/${language}.po
    -P ${PROJECT_SOURCE_DIR}/tests/translations.cmake)
endforeach()
# The test itself, on small translations that each hold one fault or none.
add_test(NAME translations-check COMMAND ${CMAKE_COMMAND}
  -DCHECK=${PROJECT_SOURCE_DIR}/tests/translations.cmake
  -DMSGATTRIB=${MSGATTRIB} -DMSGCAT=${MSGCAT}
  -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/translations-check
  -P ${PROJECT_SOURCE_DIR}/tests/translations-check.cmake)
# The documents that name the zip's translated READMEs name them as the
# zip does.
set(names)
foreach(language IN LISTS TRANSLATIONS)
  list(APPEND names ${README_NAME_${language}})
endforeach()
set(naming ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt)
add_test(NAME readme-names COMMAND ${CMAKE_COMMAND} "-DNAMES=${names}"
  "-DDOCUMENTS=${naming}" -P ${PROJECT_SOURCE_DIR}/tests/readme-names.cmake)
