# The C++ headers that the tests write hold CMake's values as string
# literals, paths in the build folder among them.
#   cxx_string(<variable> <value>)
include_guard()

# value as a C++ string literal: a raw one, which only its own closing
# sequence could end early. value may hold generator expressions.
function(cxx_string variable value)
  if(value MATCHES "\\)text\"")
    message(FATAL_ERROR "no C++ raw string can hold ${value}")
  endif()
  set(${variable} "R\"text(${value})text\"" PARENT_SCOPE)
endfunction()
if(PROJECT_BINARY_DIR MATCHES "\\)text\"")
  message(FATAL_ERROR "no C++ raw string can hold ${PROJECT_BINARY_DIR}")
endif()
