# Runs the store fuzzer for SECONDS on a scratch copy of the seed corpus; fails on any finding.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds ${CORPUS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=4096
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE status
  TIMEOUT 100)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz_store found a fault (status ${status}); the input is in ${WORK}")
endif()
