# How many jobs the builds and their tests run, for the scripts that run
# them, release/run and .ci/run, which source this file: JOBS, else one
# for each processor. The presets leave it to CMAKE_BUILD_PARALLEL_LEVEL
# and CTEST_PARALLEL_LEVEL, which Debian 12's CMake knows no other way to
# take; a level that the caller's environment sets is kept.
#   jobs   the number, for the builds that take it otherwise
jobs=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
