# Fails unless each of the texts that list the programs by hand names every
# program of PROGRAMS, so that a program added to the build is not left out
# of what users and Debian read of it.
#   cmake "-DPROGRAMS=a;b" "-DTEXTS=README.md;debian/control" -P program-names.cmake
foreach(text IN LISTS TEXTS)
  file(READ ${text} words)
  foreach(program IN LISTS PROGRAMS)
    string(FIND "${words}" "${program}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${text} does not name the program ${program}")
    endif()
  endforeach()
endforeach()
