# Runs the store fuzzer on a scratch copy of the seed corpus, the same way every time: a fixed
# seed and number of inputs, within a time budget of SECONDS. Fails on any finding; an input it
# fails on belongs in the corpus, kept there for good.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds ${CORPUS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=4000 -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -malloc_limit_mb=256 -max_len=4096 -print_final_stats=1 -artifact_prefix=${WORK}/
          ${WORK}/corpus
  RESULT_VARIABLE status
  TIMEOUT 100)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz_store found a fault (status ${status}); the input is in ${WORK}")
endif()
