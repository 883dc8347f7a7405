# The one date that every build and package of a release carries, so that
# two builds of it are the same bit for bit: SOURCE_DATE_EPOCH, seconds
# since 1970, from the environment when it sets one, else from the newest
# entry of the changelog, as Debian's own tools take it.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
# A cross build's programs are built at build time, perhaps in another
# environment than the configuration's: they take the date of the build
# that makes them, which passes it on.
if(PROGRAMS_SOURCE_DATE_EPOCH)
  set(SOURCE_DATE_EPOCH ${PROGRAMS_SOURCE_DATE_EPOCH})
  return()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  if(NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is no count of seconds: "
      "${SOURCE_DATE_EPOCH}")
  endif()
  return()
endif()

# The newest entry comes first; its trailer line ends in an RFC 5322 date:
#  -- name <address>  Tue, 22 Dec 2026 12:00:00 +0000
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "${changelog}: no date in \"${trailer}\"")
endif()
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "${changelog}: no month in \"${trailer}\"")
endif()
math(EXPR month "${month} + 1")
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
math(EXPR seconds
  "(${CMAKE_MATCH_4} * 60 + ${CMAKE_MATCH_5}) * 60 + ${CMAKE_MATCH_6}")
math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 60 + ${CMAKE_MATCH_9}) * 60")

# Days since 1970-01-01 in the proleptic Gregorian calendar, counted in
# years that begin on 1 March, so that a leap day ends its year.
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month "${month} + 9")
else()
  math(EXPR month "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR SOURCE_DATE_EPOCH "${days} * 86400 + ${seconds} - ${offset}")
