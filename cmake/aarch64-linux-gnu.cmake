# 64-bit Arm Linux programs, cross-built with Debian's g++-aarch64-linux-gnu;
# the tests run them with qemu-user, given the cross toolchain's libraries.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
