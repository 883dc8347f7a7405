# Checks, by readelf, that each program of an unpacked package is
# stripped, by its ELF header that it is for the package's processor, and
# with SELF_CONTAINED that it needs neither a program interpreter nor a
# library, so that it runs on any Linux.
#   cmake -DREADELF=... -DFOLDER=... -DMACHINE=<e_machine, such as 62>
#     -DSELF_CONTAINED=ON|OFF -DEXECUTABLES="usr/bin/a;..." -P package-elf.cmake
if(NOT MACHINE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "MACHINE is no ELF machine number: ${MACHINE}")
endif()
set(faults)
foreach(executable IN LISTS EXECUTABLES)
  set(file ${FOLDER}/${executable})
  execute_process(
    COMMAND "${READELF}" --wide --file-header --program-headers
      --dynamic --section-headers "${file}"
    OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  # e_machine, two bytes at 18, in the byte order that byte 5 names.
  file(READ "${file}" header LIMIT 20 HEX)
  string(SUBSTRING "${header}" 10 2 order)
  string(SUBSTRING "${header}" 36 2 first)
  string(SUBSTRING "${header}" 38 2 second)
  if(order STREQUAL "02")
    math(EXPR machine "0x${first}${second}")
  else()
    math(EXPR machine "0x${second}${first}")
  endif()
  if(NOT machine EQUAL MACHINE)
    list(APPEND faults "${executable}: for machine ${machine}, not ${MACHINE}")
  endif()
  if(elf MATCHES "\\] \\.symtab ")
    list(APPEND faults "${executable}: not stripped")
  endif()
  if(NOT elf MATCHES "\\] \\.note\\.gnu\\.build-id ")
    list(APPEND faults "${executable}: no build ID")
  endif()
  if(SELF_CONTAINED)
    if(elf MATCHES "\n +INTERP ")
      list(APPEND faults "${executable}: needs a program interpreter")
    endif()
    if(elf MATCHES "\\(NEEDED\\)")
      list(APPEND faults "${executable}: needs a library")
    endif()
  elseif(NOT elf MATCHES "\\(NEEDED\\) +Shared library: \\[libc\\.so")
    list(APPEND faults "${executable}: not linked with the C library")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "each program is a stripped program for machine ${MACHINE}")
