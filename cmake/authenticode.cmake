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
find_program(OPENSSL openssl REQUIRED)
foreach(file IN ITEMS ${AUTHENTICODE_CERTIFICATE} ${AUTHENTICODE_KEY}
    ${AUTHENTICODE_PASSWORD_FILE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no file ${file}, which Authenticode is to use")
  endif()
endforeach()
# The password is read from its file, by each tool, never given as an
# argument.
set(passin pass:)
set(authenticode_options)
if(AUTHENTICODE_PASSWORD_FILE)
  set(passin file:${AUTHENTICODE_PASSWORD_FILE})
  set(authenticode_options -readpass ${AUTHENTICODE_PASSWORD_FILE})
endif()
if(AUTHENTICODE_KEY)
  list(PREPEND authenticode_options
    -certs ${AUTHENTICODE_CERTIFICATE} -key ${AUTHENTICODE_KEY})
  execute_process(COMMAND ${OPENSSL} x509 -in ${AUTHENTICODE_CERTIFICATE}
      -noout -subject -nameopt multiline,utf8
    OUTPUT_VARIABLE subject COMMAND_ERROR_IS_FATAL ANY)
else()
  list(PREPEND authenticode_options -pkcs12 ${AUTHENTICODE_CERTIFICATE})
  execute_process(COMMAND ${OPENSSL} pkcs12 -in ${AUTHENTICODE_CERTIFICATE}
      -nokeys -clcerts -passin ${passin}
    COMMAND ${OPENSSL} x509 -noout -subject -nameopt multiline,utf8
    OUTPUT_VARIABLE subject COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT subject MATCHES "\n *commonName *= ([^\n]+)")
  message(FATAL_ERROR "${AUTHENTICODE_CERTIFICATE} names no common name, "
    "which Windows would show as the publisher")
endif()
set(AUTHENTICODE_PUBLISHER "${CMAKE_MATCH_1}")

function(sign_for_windows target)
  set(program $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${OSSLSIGNCODE} sign ${authenticode_options} -h sha256
      -time ${SOURCE_DATE_EPOCH} -in ${program} -out ${program}.signed
    COMMAND ${CMAKE_COMMAND} -E rename ${program}.signed ${program}
    COMMENT "Signing ${target} with Authenticode"
    VERBATIM)
endfunction()
