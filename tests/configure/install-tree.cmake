# What an install of this build holds, INSTALLED_FILES beside the
# notices, installed into a folder of the build. Off Windows that is
# every program's manual page in each language too, whichever lists
# install them.
set(installed ${INSTALLED_FILES})
if(NOT PROGRAMS_SYSTEM_NAME STREQUAL "Windows")
  foreach(language IN LISTS TRANSLATIONS)
    foreach(program IN LISTS PROGRAMS)
      list(APPEND installed
        ${CMAKE_INSTALL_MANDIR}/${language}/man1/${program}.1)
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES installed)
endif()
add_test(NAME install-tree COMMAND ${CMAKE_COMMAND}
  -DBUILD_DIR=${PROJECT_BINARY_DIR}
  -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-tree
  "-DEXPECTED=${installed}"
  -P ${PROJECT_SOURCE_DIR}/tests/install.cmake)
