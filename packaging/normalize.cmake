# Run by cpack on the packages it has made. What CPack takes from the
# file system and the clock, beside the dates it already takes from
# SOURCE_DATE_EPOCH, is set as Debian's strip-nondeterminism sets it for
# every Debian package: the .deb's members are 0644 whatever the umask;
# the zip's entries come in name order, in UTC and owned by no one.
if(NOT CPACK_DIALOGOS_STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism is missing, and without it two "
    "builds of the packages differ: apt-get install strip-nondeterminism")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(type ar)
  elseif(package MATCHES "\\.zip$")
    set(type zip)
  else()
    continue()
  endif()
  execute_process(
    COMMAND ${CPACK_DIALOGOS_STRIP_NONDETERMINISM}
      --normalizers=+${type} --type ${type}
      --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
