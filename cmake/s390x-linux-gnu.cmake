# 64-bit IBM Z Linux programs, big-endian, cross-built with Debian's
# g++-s390x-linux-gnu; cmake/architectures says the rest.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
