# 32-bit Arm Linux programs (ARMv7, hard-float: Debian's armhf),
# cross-built with Debian's g++-arm-linux-gnueabihf; cmake/architectures
# says the rest.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
