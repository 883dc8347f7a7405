# 32-bit x86 Linux programs, cross-built with Debian's g++-i686-linux-gnu;
# cmake/architectures says the rest.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
