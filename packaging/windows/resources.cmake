# Gives each Windows program its manifest and version resource, made from
# the project's version and names and the summary of its manual page.
enable_language(RC)

string(JOIN , file_version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
  ${PROJECT_VERSION_PATCH} 0)
set(manifest ${CMAKE_CURRENT_LIST_DIR}/program.manifest)
foreach(program IN LISTS PROGRAMS)
  set(page ${PROJECT_SOURCE_DIR}/${program}/${program}.1)
  file(STRINGS ${page} description REGEX "^\\.Nd ")
  string(REGEX REPLACE "^\\.Nd +" "" description "${description}")
  string(SUBSTRING "${description}" 0 1 first)
  string(SUBSTRING "${description}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(description "${first}${rest}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in ${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/${program}.rc)
  set_property(SOURCE ${PROJECT_BINARY_DIR}/${program}.rc APPEND PROPERTY
    OBJECT_DEPENDS ${manifest})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
endforeach()

# The resource script holds the manifest; Visual Studio's linker would
# add a default one of its own beside it.
if(MSVC)
  target_link_options(program-options INTERFACE /MANIFEST:NO)
endif()
