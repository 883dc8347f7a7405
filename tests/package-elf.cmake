# Checks, by readelf, that each program of an unpacked package is for its
# processor and stripped, and with SELF_CONTAINED that it needs neither a
# program interpreter nor a library, so that it runs on any Linux.
#   cmake -DREADELF=... -DFOLDER=... -DMACHINE=amd64|arm64|armhf|x86_64|...
#     -DSELF_CONTAINED=ON|OFF -DEXECUTABLES="usr/bin/a;..." -P package-elf.cmake
# readelf's names of the machines, by Debian architecture and uname -m.
set(amd64 "Advanced Micro Devices X86-64")
set(x86_64 ${amd64})
set(arm64 AArch64)
set(aarch64 AArch64)
set(armhf ARM)
set(armv7 ARM)
set(i386 "Intel 80386")
set(i686 ${i386})
if(NOT DEFINED ${MACHINE})
  message(FATAL_ERROR "no readelf name for ${MACHINE}")
endif()
set(faults)
foreach(executable IN LISTS EXECUTABLES)
  set(file ${FOLDER}/${executable})
  execute_process(
    COMMAND "${READELF}" --wide --file-header --program-headers
      --dynamic --section-headers "${file}"
    OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  if(NOT elf MATCHES "\n +Machine: +${${MACHINE}}\n")
    list(APPEND faults "${executable}: not for ${${MACHINE}}")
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
message(STATUS "each program is a stripped ${${MACHINE}} program")
