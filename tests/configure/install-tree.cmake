# What an install of this build holds, INSTALLED_FILES beside the
# notices, installed into a folder of the build.
add_test(NAME install-tree COMMAND ${CMAKE_COMMAND}
  -DBUILD_DIR=${PROJECT_BINARY_DIR}
  -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-tree
  "-DEXPECTED=${INSTALLED_FILES}"
  -P ${PROJECT_SOURCE_DIR}/tests/install.cmake)
