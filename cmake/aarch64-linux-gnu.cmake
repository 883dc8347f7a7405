# 64-bit Arm Linux programs, cross-built with Debian's
# g++-aarch64-linux-gnu; cmake/architectures says the rest.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
