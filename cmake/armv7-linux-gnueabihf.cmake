# 32-bit Arm Linux programs (ARMv7, hard-float: Debian's armhf), cross-built
# with Debian's g++-arm-linux-gnueabihf; the tests run them with qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7)
set(triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
