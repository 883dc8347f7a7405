# Fails on each message of a translation that the English has and the
# translation lacks, or whose English changed since it was translated
# (fuzzy), naming where the English says it: PO is the translation as
# po4a merged it with this checkout's English.
#   cmake -DMSGATTRIB=... -DPO=pt.po -P translations.cmake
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
    COMMAND "${MSGATTRIB}" ${select} --no-obsolete --no-wrap "${PO}"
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
message(STATUS "${PO}: every message translated")
