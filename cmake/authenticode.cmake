# Authenticode for the Windows programs. Given a code-signing certificate
# and its key, each program is signed with Debian's osslsigncode as soon
# as it is linked, so that every test and the zip see it signed; the
# signature is dated by the release, so that two builds with one RSA key
# make the same programs (an ECDSA signature differs each time).
#   AUTHENTICODE_PUBLISHER  the certificate's common name, which Windows
#                           shows as the publisher; empty when unsigned
#   sign_for_windows(<target>)
set(AUTHENTICODE_CERTIFICATE "" CACHE FILEPATH "Sign the Windows programs \
with this code-signing certificate: a PEM file, whose key AUTHENTICODE_KEY \
names, or a PKCS#12 file that holds its key")
set(AUTHENTICODE_KEY "" CACHE FILEPATH
  "The PEM key of a PEM AUTHENTICODE_CERTIFICATE")
set(AUTHENTICODE_PASSWORD_FILE "" CACHE FILEPATH
  "A file whose first line is the password of the key or PKCS#12 file")
set(AUTHENTICODE_PUBLISHER "")
if(NOT AUTHENTICODE_CERTIFICATE)
  function(sign_for_windows target)
  endfunction()
  return()
endif()

if(NOT DEFINED SOURCE_DATE_EPOCH)
  message(FATAL_ERROR "a signature is dated by the release, which "
    "dpkg-parsechangelog reads: apt-get install dpkg-dev")
endif()
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
# Checked as the release checks it before it builds anything; Windows
# shows the certificate's common name as the publisher.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/release/authenticode-check
    ${AUTHENTICODE_CERTIFICATE} "${AUTHENTICODE_KEY}"
    "${AUTHENTICODE_PASSWORD_FILE}"
  OUTPUT_VARIABLE AUTHENTICODE_PUBLISHER ERROR_VARIABLE why
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  string(STRIP "${why}" why)
  if(why STREQUAL "")
    set(why "release/authenticode-check failed: ${status}")
  endif()
  message(FATAL_ERROR "${why}")
endif()
string(REGEX REPLACE "\n$" "" AUTHENTICODE_PUBLISHER
  "${AUTHENTICODE_PUBLISHER}")
# The password is read from its file, by osslsigncode, never given as an
# argument.
set(authenticode_options)
if(AUTHENTICODE_PASSWORD_FILE)
  set(authenticode_options -readpass ${AUTHENTICODE_PASSWORD_FILE})
endif()
if(AUTHENTICODE_KEY)
  list(PREPEND authenticode_options
    -certs ${AUTHENTICODE_CERTIFICATE} -key ${AUTHENTICODE_KEY})
else()
  list(PREPEND authenticode_options -pkcs12 ${AUTHENTICODE_CERTIFICATE})
endif()

function(sign_for_windows target)
  set(program $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${OSSLSIGNCODE} sign ${authenticode_options} -h sha256
      -time ${SOURCE_DATE_EPOCH} -in ${program} -out ${program}.signed
    COMMAND ${CMAKE_COMMAND} -E rename ${program}.signed ${program}
    COMMENT "Signing ${target} with Authenticode"
    VERBATIM)
endfunction()
