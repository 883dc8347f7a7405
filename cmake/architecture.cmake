# The one reader of cmake/architectures: the toolchain files and the tests
# include it, and the release's shell tools run it as a script.
#
#   architecture(<column> <value> <prefix>) finds the row whose <column>
#   (DEBIAN, TRIPLET or PROCESSOR) is <value>, sets <prefix>_<COLUMN> to
#   each of its cells, and <prefix>_EMULATOR to what runs its programs on
#   this machine: nothing where this machine runs them itself.
#
#   cmake [-DCOLUMN=<column> -DVALUE=<value>] -P cmake/architecture.cmake
#   prints every row, or those whose <column> (any of the six) is <value>,
#   one a line, its cells separated by a blank, which no cell holds. An
#   empty or unknown COLUMN, or a VALUE without one, is refused.
set(architecture_columns DEBIAN TRIPLET PROCESSOR MACHINE QEMU RELEASED)
list(JOIN architecture_columns ", " architecture_column_names)

# Sets <rows> to the rows whose <column> is <value>, or every row without
# a <column>, each its cells joined by a blank. A row of other than six
# cells, two rows of one Debian name, triplet or processor, or no row to
# give stops the caller.
function(architecture_rows rows column value)
  set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures)
  list(FIND architecture_columns "${column}" key)
  if(NOT column STREQUAL "" AND key EQUAL -1)
    message(FATAL_ERROR "${column} is none of ${architecture_column_names}")
  endif()
  file(STRINGS ${table} lines REGEX "^[^#]")
  set(found)
  set(seen)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" row "${line}")
    list(LENGTH row cells)
    if(NOT cells EQUAL 6)
      message(FATAL_ERROR "${table} has a row of ${cells} cells, not 6: "
        "${line}")
    endif()
    foreach(i IN ITEMS 0 1 2)
      list(GET architecture_columns ${i} name)
      list(GET row ${i} cell)
      list(FIND seen "${name}=${cell}" earlier)
      if(NOT earlier EQUAL -1)
        message(FATAL_ERROR "${table} has two rows whose ${name} is ${cell}")
      endif()
      list(APPEND seen "${name}=${cell}")
    endforeach()
    if(NOT column STREQUAL "")
      list(GET row ${key} cell)
    endif()
    if(column STREQUAL "" OR cell STREQUAL value)
      list(JOIN row " " row)
      list(APPEND found "${row}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${table} has no row whose ${column} is ${value}")
  endif()
  set(${rows} "${found}" PARENT_SCOPE)
endfunction()

function(architecture column value prefix)
  architecture_rows(rows "${column}" "${value}")
  list(GET rows 0 row)
  string(REPLACE " " ";" row "${row}")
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
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED VALUE AND NOT DEFINED COLUMN)
    message(FATAL_ERROR "VALUE is for the COLUMN that must have it")
  elseif(DEFINED COLUMN AND COLUMN STREQUAL "")
    message(FATAL_ERROR "COLUMN is empty: give one of "
      "${architecture_column_names}")
  endif()
  architecture_rows(rows "${COLUMN}" "${VALUE}")
  list(JOIN rows "\n" lines)
  # message() writes to standard error; a child's standard output is ours.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}"
    COMMAND_ERROR_IS_FATAL ANY)
endif()
