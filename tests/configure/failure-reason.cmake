# The line that a failing release or CI run ends with: what
# runs/failure-reason finds in what failing builds and tests write.
add_test(NAME failure-reason COMMAND bash
  ${PROJECT_SOURCE_DIR}/tests/failure_reason_test.sh
  ${PROJECT_SOURCE_DIR}/runs/failure-reason
  ${CMAKE_CURRENT_BINARY_DIR}/failure-reason)
