# Fails unless the translations' test, run on small PO files that each
# hold one fault or none, passes the one without and names each fault by
# the file that the translator edits, as its message is written out below.
#   cmake -DCHECK=translations.cmake -DMSGATTRIB=... -DMSGCAT=...
#     -DSCRATCH=<folder> -P translations-check.cmake
# Each case: its name, the messages of its PO file after a header, and all
# that the test says of it, with @PO@ for the file's path; a case that
# passes says "every message translated".
set(header [[
msgid ""
msgstr ""
"Language: pt\n"
"Content-Type: text/plain; charset=UTF-8\n"
]])
file(REMOVE_RECURSE "${SCRATCH}")
set(failed 0)
function(case name messages said)
  # The translation as po4a merged it, and the translator's, which the
  # test reads for its layout and names.
  set(merged "${SCRATCH}/${name}/po4a/pt.po")
  set(po "${SCRATCH}/${name}/pt.po")
  file(WRITE "${merged}" "${header}\n${messages}")
  file(WRITE "${po}" "${header}\n${messages}")
  string(REPLACE "@PO@" "${po}" said "${said}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMSGATTRIB=${MSGATTRIB}
    -DMSGCAT=${MSGCAT} -DMERGED=${merged} -DPO=${po} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(said MATCHES ": every message translated$")
    set(expected 0)
    set(told "${out}")
    string(REGEX REPLACE "^-- " "" told "${told}")
  else()
    set(expected 1)
    set(told "${err}")
    string(REGEX REPLACE "(^|\n)CMake Error at [^\n]* \\(message\\):\n"
      "\\1" told "${told}")
  endif()
  # CMake folds a message at its blanks, and a path may hold some.
  foreach(text told said)
    string(REGEX REPLACE "[ \t\n]+" " " ${text} "${${text}}")
    string(STRIP "${${text}}" ${text})
  endforeach()
  if(NOT status EQUAL expected OR NOT told STREQUAL said)
    message(SEND_ERROR "${name}: status ${status}, not ${expected}, and "
      "said\n${out}${err}\nnot\n${said}")
  endif()
endfunction()

# An obsolete message, one that the English no longer has, is no fault.
case(translated [[
#: a.1:3
msgid "Hello; world"
msgstr "Olá; mundo"

#~ msgid "Goodbye"
#~ msgstr "Adeus"
]] [[@PO@: every message translated]])

case(untranslated [[
#: a.1:3
msgid "Hello; world"
msgstr ""
]] [[@PO@: left to translate, as CONTRIBUTING.md says (1):
a.1:3: untranslated: "Hello; world"]])

# A message is named by its first line.
case(fuzzy [[
#: a.1:3 b.1:5
#, fuzzy
#| msgid "Hello\n"
msgid ""
"Hello,\n"
"world\n"
msgstr ""
"Olá,\n"
"mundo\n"
]] [[@PO@: left to translate, as CONTRIBUTING.md says (1):
a.1:3: fuzzy: "Hello,"]])

# A message split otherwise than po4a splits it, which the next update
# would join again.
case(layout [[
#: a.1:3
msgid "Hello"
msgstr ""
"Olá"
]] [[--- @PO@
+++ msgcat --no-wrap @PO@
@@ -5,5 +5,4 @@

 #: a.1:3
 msgid "Hello"
-msgstr ""
-"Olá"
+msgstr "Olá"
@PO@: not laid out as po4a writes it, as above; "msgcat --no-wrap -o @PO@
@PO@" lays it out so]])
