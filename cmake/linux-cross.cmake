# What the Linux toolchain files share: each is named after the GNU
# triplet of its architecture, which finds the architecture's row in
# cmake/architectures, and takes Debian's cross compiler for it, its
# libraries and headers in /usr/<triplet>, and the emulator that runs
# its programs where this machine cannot.
cmake_path(GET CMAKE_PARENT_LIST_FILE STEM triplet)
include(${CMAKE_CURRENT_LIST_DIR}/architecture.cmake)
architecture(TRIPLET ${triplet} target)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${target_PROCESSOR})

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${target_EMULATOR})

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
