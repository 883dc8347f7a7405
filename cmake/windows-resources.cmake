# Gives each Windows program its manifest and version resource, made from
# the project's version and names and the summary of its manual page.
enable_language(RC)
# windres hands the name of its input to sh, quoted only when it holds a
# blank, so that a path with an apostrophe would break the command; read
# from standard input, the script has no name to quote.
set(CMAKE_RC_COMPILE_OBJECT
  "<CMAKE_RC_COMPILER> -O coff <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> < <SOURCE>")

# Four numbers, as VERSIONINFO has them: 1.1 is 1,1,0,0.
string(REPLACE . ";" file_version ${PROJECT_VERSION})
list(LENGTH file_version parts)
while(parts LESS 4)
  list(APPEND file_version 0)
  math(EXPR parts "${parts} + 1")
endwhile()
list(JOIN file_version , file_version)

# A resource string escapes its backslashes, and writes a double quote
# twice.
macro(rc_string variable)
  string(REPLACE "\\" "\\\\" ${variable}_rc "${${variable}}")
  string(REPLACE "\"" "\"\"" ${variable}_rc "${${variable}_rc}")
endmacro()
rc_string(PROJECT_AUTHORS)
rc_string(PROJECT_COPYRIGHT)
set(manifest ${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest)
foreach(program IN LISTS PROGRAMS)
  set(page ${PROJECT_SOURCE_DIR}/${program}/${program}.1)
  file(STRINGS ${page} description REGEX "^\\.Nd ")
  string(REGEX REPLACE "^\\.Nd +" "" description "${description}")
  string(SUBSTRING "${description}" 0 1 first)
  string(SUBSTRING "${description}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(description "${first}${rest}")
  rc_string(description)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/${program}.rc)
  set_property(SOURCE ${PROJECT_BINARY_DIR}/${program}.rc APPEND PROPERTY
    OBJECT_DEPENDS ${manifest})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
endforeach()
