# Read by cpack before it makes each package.
# Every date in the package is the release's, unless the environment
# names another.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_DIALOGOS_SOURCE_DATE_EPOCH})
endif()
