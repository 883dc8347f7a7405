# What the Linux toolchain files share: Debian's cross compiler for the
# processor that the including file names, and its libraries and headers
# in /usr/<triplet>, where the triplet is <processor>-linux-gnu unless
# that file names another.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT triplet)
  set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
