# Run by cpack on the zip it has made. What CPack takes from the file
# system beside the dates it takes from SOURCE_DATE_EPOCH is set as
# Debian's strip-nondeterminism sets it for every Debian package: the
# entries come in name order, in UTC, owned by no one, 0644 or 0755
# whatever the umask.
if(NOT CPACK_DIALOGOS_STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism is missing, and without it two "
    "builds of the zip differ: apt-get install strip-nondeterminism")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CPACK_DIALOGOS_STRIP_NONDETERMINISM}
      --normalizers=+zip --type zip
      --timestamp ${CPACK_DIALOGOS_SOURCE_DATE_EPOCH} ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
