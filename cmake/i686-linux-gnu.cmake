# 32-bit x86 Linux programs, cross-built with Debian's g++-i686-linux-gnu;
# an x86-64 machine runs them as they are, with its i386 libraries.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
