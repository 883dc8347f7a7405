# The one date that the files of a release carry, so that two builds of it
# are the same bit for bit: SOURCE_DATE_EPOCH, from the environment when it
# sets one, else from the newest entry of debian/changelog as Debian's own
# tools read it. It is taken once, here: the programs and the packages of
# a build carry the same date whatever the environment of a later step.
if(PROGRAMS_SOURCE_DATE_EPOCH)
  # A cross build's programs take the date of the build that makes them.
  set(SOURCE_DATE_EPOCH ${PROGRAMS_SOURCE_DATE_EPOCH})
elseif(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(DPKG_PARSECHANGELOG)
    execute_process(
      COMMAND ${DPKG_PARSECHANGELOG} -l ${changelog} -STimestamp
      OUTPUT_VARIABLE SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(STATUS "No dpkg-parsechangelog (Debian package dpkg-dev): "
      "this build is dated by the clock")
  endif()
endif()
if(DEFINED SOURCE_DATE_EPOCH AND NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is no count of seconds: "
    "${SOURCE_DATE_EPOCH}")
endif()
