# Debian policy wants manual pages and the changelog compressed, with
# gzip -9n so that the package is the same at every build.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE files
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*"
  "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
foreach(file IN LISTS files)
  execute_process(COMMAND ${GZIP} -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
