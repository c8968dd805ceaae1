# SPDX-License-Identifier: MIT
# Robustness checks: the monkey test and its soak run, regression inputs of
# the form reader, its libFuzzer target and valgrind on the real program.
# Included from tests/CMakeLists.txt; run as a script (-P) it is the soak run.

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DMONKEY=<tst_monkey> -DSEEDS=1,2,3,4 -DEVENTS=25000 -P robustness.cmake
  string(REPLACE "," ";" seed_list "${SEEDS}")
  list(LENGTH seed_list seed_count)
  math(EXPR total "${seed_count} * ${EVENTS}")
  message(STATUS "soak: ${seed_count} seeds x ${EVENTS} events = ${total} events")
  string(TIMESTAMP start "%s%f" UTC)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen MONKEY_EVENTS=${EVENTS} MONKEY_SEEDS=${SEEDS}
            ${MONKEY} -maxwarnings 0
    RESULT_VARIABLE result)
  string(TIMESTAMP stop "%s%f" UTC)
  # Microseconds since the epoch; milliseconds keep math() within range.
  string(REGEX REPLACE "...$" "" start_ms "${start}")
  string(REGEX REPLACE "...$" "" stop_ms "${stop}")
  math(EXPR ms "${stop_ms} - ${start_ms}")
  if(ms LESS 1)
    set(ms 1)
  endif()
  math(EXPR per_second "${total} * 1000 / ${ms}")
  math(EXPR seconds "${ms} / 1000")
  math(EXPR tenths "(${ms} % 1000) / 100")
  message(STATUS "soak: ${total} events in ${seconds}.${tenths} s, ${per_second} events/s")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "soak: tst_monkey failed (${result})")
  endif()
  return()
endif()

kavrilent_qtest(tst_monkey tst_monkey.cpp)
set_tests_properties(tst_monkey PROPERTIES TIMEOUT 600)
kavrilent_qtest(tst_formreader_regressions tst_formreader_regressions.cpp)

# 100,000 random events; not part of the test suite.
set(KAVRILENT_SOAK_SEEDS "11,22,33,44" CACHE STRING "Seeds of the soak run")
set(KAVRILENT_SOAK_EVENTS 25000 CACHE STRING "Events per seed of the soak run")
add_custom_target(soak
  COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime
          ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
          ${CMAKE_COMMAND} -DMONKEY=$<TARGET_FILE:tst_monkey> -DSEEDS=${KAVRILENT_SOAK_SEEDS}
          -DEVENTS=${KAVRILENT_SOAK_EVENTS} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS tst_monkey
  USES_TERMINAL
  COMMENT "Soak: the monkey test with ${KAVRILENT_SOAK_EVENTS} events for each of the seeds ${KAVRILENT_SOAK_SEEDS}")

# valgrind memcheck of the real program under Xvfb and openbox.
add_custom_target(memcheck
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/with-x.sh ${CMAKE_CURRENT_SOURCE_DIR}/memcheck.sh $<TARGET_FILE:pKavrilent1>
  DEPENDS pKavrilent1
  USES_TERMINAL
  COMMENT "valgrind memcheck of pKavrilent1")

# helgrind and drd on the start-up: no report may involve the program's own
# thread.
add_custom_target(racecheck
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/with-x.sh ${CMAKE_CURRENT_SOURCE_DIR}/racecheck.sh $<TARGET_FILE:pKavrilent1>
  DEPENDS pKavrilent1
  USES_TERMINAL
  COMMENT "helgrind and drd of pKavrilent1's start-up")

# libFuzzer target of the form reader; needs clang (configure preset "fuzz").
option(KAVRILENT_FUZZ "Build the libFuzzer target of the form reader" OFF)
if(KAVRILENT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KAVRILENT_FUZZ needs clang: configure with --preset fuzz")
  endif()
  add_executable(fuzz_formreader fuzz/fuzz_formreader.cpp fuzz/FuzzForm.h)
  target_link_libraries(fuzz_formreader PRIVATE kavrilent vcl_internal)
  target_include_directories(fuzz_formreader PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(fuzz_formreader PRIVATE QT_NO_KEYWORDS)
  target_link_options(fuzz_formreader PRIVATE -fsanitize=fuzzer)

  # A run of limited length from the seed corpus: new inputs go to the
  # build tree, the sources keep only what is chosen as a regression.
  set(KAVRILENT_FUZZ_SECONDS 600 CACHE STRING "Length of the fuzz run in seconds")
  set(KAVRILENT_FUZZ_JOBS 4 CACHE STRING "Parallel fuzz jobs")
  set(fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
  add_custom_target(fuzz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fuzz_corpus} ${CMAKE_CURRENT_BINARY_DIR}/fuzz-artifacts
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/uKavrilent1.dfm ${fuzz_corpus}/
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime
            LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp:print_suppressions=0
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
            $<TARGET_FILE:fuzz_formreader> -timeout=2 -rss_limit_mb=4096
            -max_total_time=${KAVRILENT_FUZZ_SECONDS} -jobs=${KAVRILENT_FUZZ_JOBS} -workers=${KAVRILENT_FUZZ_JOBS}
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/fuzz-artifacts/
            -dict=${CMAKE_CURRENT_SOURCE_DIR}/fuzz/formreader.dict
            ${fuzz_corpus} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/regressions
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS fuzz_formreader
    USES_TERMINAL
    COMMENT "Fuzzing the form reader for ${KAVRILENT_FUZZ_SECONDS} s")
endif()
