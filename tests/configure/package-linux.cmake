# A package for Linux, a .deb or the tarball: its entries as tar lists
# them, and its programs as ELF files.
find_program(TAR tar REQUIRED)
# readelf reads an ELF file of any processor.
find_program(READELF readelf REQUIRED)
# What a tar listing shows of every entry, folders included: the owner,
# the mode and the date, which no unpacking shows in full.
add_test(NAME package-entries COMMAND ${CMAKE_COMMAND}
  -DPACKAGE=${package} -DDPKG_DEB=${DPKG_DEB} -DTAR=${TAR}
  -DDATE=${SOURCE_DATE_EPOCH} "-DEXECUTABLES=${executables}"
  -P ${PROJECT_SOURCE_DIR}/tests/package-entries.cmake)
# The programs are for the package's processor, stripped, and, in the
# archive for any Linux, need neither a loader nor a library.
if(package_kind STREQUAL "deb")
  set(self_contained OFF)
else()
  set(self_contained ON)
endif()
add_test(NAME package-elf COMMAND ${CMAKE_COMMAND}
  -DREADELF=${READELF} -DFOLDER=${unpacked}
  -DMACHINE=${package_architecture_MACHINE}
  -DSELF_CONTAINED=${self_contained} "-DEXECUTABLES=${executables}"
  -P ${PROJECT_SOURCE_DIR}/tests/package-elf.cmake)
set_tests_properties(package-elf PROPERTIES FIXTURES_REQUIRED package)
list(APPEND package_tests package-entries package-elf)
