# 64-bit IBM Z Linux programs, big-endian, cross-built with Debian's
# g++-s390x-linux-gnu; the tests run them with qemu-user, given the cross
# toolchain's libraries.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
