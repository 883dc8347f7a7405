# The one reader of cmake/architectures: the toolchain files and the tests
# include it, and the release's shell tools run it as a script.
#
#   architecture(<column> <value> <prefix>) finds the row whose <column>
#   (DEBIAN, TRIPLET or PROCESSOR) is <value>, and sets <prefix>_DEBIAN,
#   <prefix>_TRIPLET, <prefix>_PROCESSOR, <prefix>_MACHINE, <prefix>_QEMU
#   and <prefix>_RELEASED from it, and <prefix>_EMULATOR to what runs its
#   programs on this machine: nothing where this machine runs them itself.
#
#   cmake [-DCOLUMN=<column> -DVALUE=<value>] -P cmake/architecture.cmake
#   prints every row, or those whose <column> (any of the six) is <value>,
#   one a line, its six cells in the table's order, separated by a blank:
#   no cell holds a blank, so that the shell's read takes them as they
#   are. No row to print is a failure.
set(architecture_columns DEBIAN TRIPLET PROCESSOR MACHINE QEMU RELEASED)

# Sets <rows> to the table's rows, each a list of its six cells, joined
# by "|" so that a list holds them all. A row of another count, or a
# second row for one Debian name, triplet or processor, stops the caller.
function(architecture_rows rows)
  set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures)
  file(STRINGS ${table} lines REGEX "^[^#]")
  set(found)
  set(seen)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" row "${line}")
    list(LENGTH row cells)
    if(NOT cells EQUAL 6)
      message(FATAL_ERROR "${table} has a row of ${cells} columns, not 6: "
        "${line}")
    endif()
    foreach(column IN ITEMS 0 1 2)
      list(GET architecture_columns ${column} name)
      list(GET row ${column} cell)
      list(FIND seen "${name}=${cell}" earlier)
      if(NOT earlier EQUAL -1)
        message(FATAL_ERROR "${table} has two rows whose ${name} is "
          "${cell}: each architecture is stated once")
      endif()
      list(APPEND seen "${name}=${cell}")
    endforeach()
    list(JOIN row "|" row)
    list(APPEND found "${row}")
  endforeach()
  set(${rows} "${found}" PARENT_SCOPE)
endfunction()

function(architecture column value prefix)
  architecture_rows(rows)
  list(FIND architecture_columns ${column} key)
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" row "${row}")
    list(GET row ${key} cell)
    if(cell STREQUAL value)
      foreach(name cell IN ZIP_LISTS architecture_columns row)
        set(${prefix}_${name} ${cell} PARENT_SCOPE)
        set(${name} ${cell})
      endforeach()
      # An x86-64 machine runs 32-bit x86 programs as they are.
      if(CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL PROCESSOR OR
          (CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64" AND
           PROCESSOR STREQUAL "i686"))
        set(${prefix}_EMULATOR "" PARENT_SCOPE)
      else()
        set(${prefix}_EMULATOR ${QEMU} -L /usr/${TRIPLET} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "cmake/architectures has no row whose ${column} is "
    "${value}")
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()
if(DEFINED COLUMN)
  list(FIND architecture_columns "${COLUMN}" key)
  if(key EQUAL -1 OR NOT DEFINED VALUE)
    message(FATAL_ERROR "COLUMN names one of ${architecture_columns}, "
      "and VALUE the value it must have")
  endif()
elseif(DEFINED VALUE)
  message(FATAL_ERROR "VALUE is for the COLUMN that must have it")
endif()
architecture_rows(rows)
set(printed 0)
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" cells "${row}")
  if(DEFINED COLUMN)
    list(GET cells ${key} cell)
    if(NOT cell STREQUAL VALUE)
      continue()
    endif()
  endif()
  string(REPLACE "|" " " line "${row}")
  # message() writes to standard error; a child's standard output is ours.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}"
    COMMAND_ERROR_IS_FATAL ANY)
  math(EXPR printed "${printed} + 1")
endforeach()
if(printed EQUAL 0 AND DEFINED COLUMN)
  message(FATAL_ERROR "cmake/architectures has no row whose ${COLUMN} is "
    "${VALUE}")
elseif(printed EQUAL 0)
  message(FATAL_ERROR "cmake/architectures has no row")
endif()
