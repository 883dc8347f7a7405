# Reads the row of one architecture from cmake/architectures.
#   architecture(<column> <value> <prefix>) finds the row whose <column>
#   (DEBIAN, TRIPLET or PROCESSOR) is <value>, and sets <prefix>_DEBIAN,
#   <prefix>_TRIPLET, <prefix>_PROCESSOR, <prefix>_MACHINE, <prefix>_QEMU
#   and <prefix>_RELEASED from it, and <prefix>_EMULATOR to what runs its
#   programs on this machine: nothing where this machine runs them itself.
function(architecture column value prefix)
  set(columns DEBIAN TRIPLET PROCESSOR MACHINE QEMU RELEASED)
  set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures)
  file(STRINGS ${table} rows REGEX "^[^#]")
  list(FIND columns ${column} key)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" row "${row}")
    list(LENGTH row cells)
    if(NOT cells EQUAL 6)
      message(FATAL_ERROR "${table} has a row of ${cells} columns, not 6: "
        "${row}")
    endif()
    list(GET row ${key} cell)
    if(cell STREQUAL value)
      foreach(name cell IN ZIP_LISTS columns row)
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
