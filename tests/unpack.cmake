# Unpacks a package into a new folder, as its user would.
#   cmake -DPACKAGE=... -DINTO=... [-DDPKG_DEB=...] -P unpack.cmake
if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "no package ${PACKAGE}: run cpack before the tests, "
    "as the package workflows do")
endif()
file(REMOVE_RECURSE "${INTO}")
file(MAKE_DIRECTORY "${INTO}")
if(PACKAGE MATCHES "\\.deb$")
  execute_process(COMMAND "${DPKG_DEB}" -x "${PACKAGE}" "${INTO}"
    COMMAND_ERROR_IS_FATAL ANY)
else()
  file(ARCHIVE_EXTRACT INPUT "${PACKAGE}" DESTINATION "${INTO}")
endif()
