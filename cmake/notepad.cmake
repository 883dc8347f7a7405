# write_for_notepad(source destination): the text of source as the zip's
# texts are written, in UTF-8 with a byte-order mark and CR LF line ends,
# which every Notepad since Windows 7 shows right; without the mark, one
# before Windows 10 would take the text for its ANSI code page.
function(write_for_notepad source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${destination} "${bom}${text}")
endfunction()
