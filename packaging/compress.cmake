# Debian policy wants manual pages and the changelog compressed, with
# gzip -9n so that the package is the same at every build.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(GZIP gzip REQUIRED)
foreach(file IN LISTS CPACK_GZIP_FILES)
  execute_process(
    COMMAND ${GZIP} -9nf
      "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${file}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
