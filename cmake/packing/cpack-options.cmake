# Read by cpack before it makes each package: every date in it is the one
# that the build took when it was configured, whatever cpack's environment.
if(CPACK_DIALOGOS_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DIALOGOS_SOURCE_DATE_EPOCH})
endif()
