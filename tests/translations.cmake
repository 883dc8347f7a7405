# Fails on each message of a translation that the English has and the
# translation lacks, or whose English changed since it was translated
# (fuzzy), naming where the English says it, and on a translation not
# laid out as po4a writes it, whose next update by po4a would rewrap
# messages that nobody touched. MERGED is the translation as po4a merged
# it with this checkout's English; PO is the file that the translator
# edits, which each failure names.
#   cmake -DMSGATTRIB=... -DMSGCAT=... -DMERGED=... -DPO=po/pt.po
#     -P translations.cmake
# A string, since a message may hold a semicolon.
set(faults "")
set(count 0)
foreach(kind untranslated fuzzy)
  if(kind STREQUAL "untranslated")
    set(select --untranslated)
  else()
    set(select --only-fuzzy)
  endif()
  execute_process(
    COMMAND "${MSGATTRIB}" ${select} --no-obsolete --no-wrap "${MERGED}"
    OUTPUT_VARIABLE messages
    COMMAND_ERROR_IS_FATAL ANY)
  # One entry a paragraph; the header, msgid "", is no message.
  string(REGEX REPLACE "\n\n+" "\n\n" messages "${messages}")
  string(REPLACE ";" "\\;" messages "${messages}")
  string(REPLACE "\n\n" ";" entries "${messages}")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "(^|\n)msgid \"([^\n]*)\"\n(\"[^\n]*\"\n)*msgstr")
      continue()
    endif()
    set(first "${CMAKE_MATCH_2}")
    if(first STREQUAL "" AND entry MATCHES "(^|\n)msgid \"\"\n\"([^\n]*)\"")
      set(first "${CMAKE_MATCH_2}")
    elseif(first STREQUAL "")
      continue()
    endif()
    set(where)
    if(entry MATCHES "(^|\n)#: ([^ \n]+)")
      set(where "${CMAKE_MATCH_2}: ")
    endif()
    string(REGEX REPLACE "\\\\n$" "" first "${first}")
    string(APPEND faults "\n${where}${kind}: \"${first}\"")
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${PO}: left to translate, as CONTRIBUTING.md "
    "says (${count}):${faults}")
endif()

# po4a writes every PO file in one layout, its messages split only where
# they hold a line end (po4a.cfg), which msgcat --no-wrap reproduces.
execute_process(
  COMMAND "${MSGCAT}" --no-wrap "${PO}"
  COMMAND diff -u --label "${PO}" --label "msgcat --no-wrap ${PO}" "${PO}" -
  RESULTS_VARIABLE statuses
  OUTPUT_VARIABLE difference
  ERROR_VARIABLE errors)
list(GET statuses 0 msgcat)
list(GET statuses 1 diff)
if(NOT msgcat EQUAL 0)
  message(FATAL_ERROR "msgcat failed on ${PO}:\n${errors}")
elseif(diff EQUAL 1)
  # As diff wrote it, which CMake would refold as a message.
  message(NOTICE "${difference}")
  message(FATAL_ERROR "${PO}: not laid out as po4a writes it, as above; "
    "\"msgcat --no-wrap -o ${PO} ${PO}\" lays it out so")
elseif(NOT diff EQUAL 0)
  message(FATAL_ERROR "diff failed on ${PO}:\n${errors}")
endif()
message(STATUS "${PO}: every message translated")
