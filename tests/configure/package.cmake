# The package that this build tests, once cpack has made it, or the .deb
# that DEBIAN_PACKAGE names, and where the fixture package unpacks it:
#   package                  its file
#   package_kind             what it is: deb, gz (the tarball) or zip
#   package_architecture_*   its architecture's row, for a deb or a gz
#   package_launcher         what runs its programs on this machine
#   unpacked                 where it is unpacked
#   programs                 the folder of its programs, in it
#   executables              their paths in it
#   package_tests            its tests so far, which the other parts add to
# For a .deb, PACKAGE_TOP and PACKAGED_FILES are what debhelper makes of
# the install, and SOURCE_DATE_EPOCH the changelog's.
include(${PROJECT_SOURCE_DIR}/cmake/architecture.cmake)
set(package_launcher ${PROGRAMS_LAUNCHER})
if(DEBIAN_PACKAGE)
  set(package ${DEBIAN_PACKAGE})
  set(package_kind deb)
  # debhelper installs into /usr and compresses the manual pages and the
  # changelog, as Debian policy has them.
  set(PACKAGE_TOP usr)
  set(PACKAGED_FILES)
  foreach(file IN LISTS INSTALLED_FILES)
    if(file MATCHES "^${CMAKE_INSTALL_MANDIR}/|/changelog$")
      string(APPEND file .gz)
    endif()
    list(APPEND PACKAGED_FILES ${PACKAGE_TOP}/${file})
  endforeach()
  if(NOT DEBIAN_ARCHITECTURE)
    message(FATAL_ERROR "DEBIAN_ARCHITECTURE names no architecture")
  endif()
  architecture(DEBIAN ${DEBIAN_ARCHITECTURE} package_architecture)
  set(package_launcher ${package_architecture_EMULATOR})
  # The date of a Debian build is the changelog's, as dpkg-buildpackage
  # takes it.
  include(${PROJECT_SOURCE_DIR}/cmake/source-date.cmake)
else()
  if(NOT PACKAGE_FILE)
    message(FATAL_ERROR "this build makes no package to test")
  endif()
  set(package ${PROJECT_BINARY_DIR}/${PACKAGE_FILE})
  cmake_path(GET PACKAGE_FILE EXTENSION LAST_ONLY package_kind)
  string(REGEX REPLACE "^\\." "" package_kind ${package_kind})
  if(package_kind STREQUAL "gz")
    architecture(PROCESSOR ${PROGRAMS_SYSTEM_PROCESSOR} package_architecture)
  endif()
endif()
if(NOT DEFINED SOURCE_DATE_EPOCH)
  message(FATAL_ERROR "a package is tested for the release's date, which "
    "dpkg-parsechangelog reads: apt-get install dpkg-dev")
endif()

set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
if(package_kind STREQUAL "deb")
  find_program(DPKG_DEB dpkg-deb REQUIRED)
endif()
add_test(NAME package-unpack COMMAND ${CMAKE_COMMAND}
  -DPACKAGE=${package}
  -DINTO=${unpacked}
  -DDPKG_DEB=${DPKG_DEB}
  -P ${PROJECT_SOURCE_DIR}/tests/unpack.cmake)
set_tests_properties(package-unpack PROPERTIES FIXTURES_SETUP package)
set(package_tests package-unpack)

set(programs ${PACKAGE_TOP}/${PROGRAMS_DESTINATION})
cmake_path(NORMAL_PATH programs)
set(executables)
foreach(program IN LISTS PROGRAMS)
  list(APPEND executables ${programs}/${program}${PROGRAMS_SUFFIX})
endforeach()
