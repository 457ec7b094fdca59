# Runs one reference BLAS test program with the library preloaded and
# decides pass or fail from what the program reports.
#
#   cmake -DPROGRAM=<path> [-DINPUT=<input file>] -DWORKDIR=<dir>
#         -DPRELOAD=<lib>:<lib>... -DLAYER=<layer library> -DNM=<nm>
#         -P run_reference.cmake
#
# The program runs twice, each time in a fresh directory of its own: once
# with the verbose mode 0, where it must print no trace line, and once with
# mode 1, where every routine it tests that the library exports must show
# trace lines, so that a preload that silently fell through to the system
# library cannot pass. In both runs every routine must pass.
#
# Programs without an input file (Level 1) write their results to standard
# output: one section per routine, "----- PASS -----" or "FAIL". Programs
# with one (Level 2 and 3) read it on standard input and write a summary
# file named on its first line: each routine selected with T must have
# passed its error-exit tests (when the input asks for them) and its
# computational tests, and no failure, suspect ratio or error-exit report
# may appear.
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/../support/reference_common.cmake")
require_arguments(PROGRAM WORKDIR PRELOAD LAYER NM)
require_files("Debian package libblas64-test" "${PROGRAM}")
require_preloads("${PRELOAD}")

# Splits text into a list of lines; list separators in the text are escaped.
function(split_lines text out)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ------------------------------------------------ what the library exports
execute_process(COMMAND "${NM}" -D --defined-only "${LAYER}"
  OUTPUT_VARIABLE _syms RESULT_VARIABLE _rc)
if(_rc)
  message(FATAL_ERROR "${NM} failed on ${LAYER}")
endif()
split_lines("${_syms}" _sym_lines)
set(EXPORTED)
foreach(l IN LISTS _sym_lines)
  if(l MATCHES " ([^ @]+)(@.*)?$")
    list(APPEND EXPORTED "${CMAKE_MATCH_1}")
  endif()
endforeach()

# ----------------------------------------------- what the input file asks
set(SUMMARY "")
set(REQUESTED)
set(ERROR_EXITS FALSE)
if(INPUT)
  file(STRINGS "${INPUT}" _in)
  list(GET _in 0 _first)
  if(NOT _first MATCHES "^'([^']+)'")
    message(FATAL_ERROR "${INPUT}: no summary file name on the first line")
  endif()
  set(SUMMARY "${CMAKE_MATCH_1}")
  foreach(l IN LISTS _in)
    if(l MATCHES "^([TF]) .*TEST ERROR EXITS")
      if(CMAKE_MATCH_1 STREQUAL "T")
        set(ERROR_EXITS TRUE)
      endif()
    elseif(l MATCHES "^([A-Z][A-Z0-9]+) +T( |$)")
      list(APPEND REQUESTED "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT REQUESTED)
    message(FATAL_ERROR "${INPUT}: selects no routine")
  endif()
endif()

get_filename_component(_name "${PROGRAM}" NAME)
set(FAILURES)
macro(fail text)
  list(APPEND FAILURES "${text}")
endmacro()

# Runs the program with the given verbose mode in <WORKDIR>/<tag>; sets
# TRACE_TEXT (its standard output: the trace lines land there) and
# RESULT_LINES (the lines the results are read from, trace lines removed).
function(run_program mode tag)
  set(dir "${WORKDIR}/${tag}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(input_args)
  if(INPUT)
    set(input_args INPUT_FILE "${INPUT}")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "LD_PRELOAD=${PRELOAD}" "RVN_VERBOSE=${mode}"
            GFORTRAN_UNBUFFERED_PRECONNECTED=y "${PROGRAM}"
    ${input_args}
    WORKING_DIRECTORY "${dir}"
    OUTPUT_FILE "${dir}/stdout.txt" ERROR_FILE "${dir}/stderr.txt"
    RESULT_VARIABLE rc TIMEOUT 900)
  file(READ "${dir}/stderr.txt" err)
  # The Fortran runtime's note on raised floating-point flags at STOP is no
  # failure; anything else on standard error (a preload the loader refused,
  # a signal) is.
  string(REGEX REPLACE "Note: The following floating-point exceptions are signalling:[^\n]*\n?" "" err "${err}")
  string(STRIP "${err}" err)
  if(NOT rc STREQUAL "0")
    fail("${tag} run: exit status ${rc}")
  endif()
  if(NOT err STREQUAL "")
    fail("${tag} run wrote to standard error:\n${err}")
  endif()

  file(READ "${dir}/stdout.txt" text)
  if(SUMMARY)
    if(NOT EXISTS "${dir}/${SUMMARY}")
      fail("${tag} run: no summary file ${SUMMARY}")
      set(results)
    else()
      file(STRINGS "${dir}/${SUMMARY}" results)
    endif()
  else()
    string(REGEX REPLACE "RVN_VERBOSE [^\n]*\n" "" out "${text}")
    split_lines("${out}" results)
  endif()
  set(TRACE_TEXT "${text}" PARENT_SCOPE)
  set(RESULT_LINES "${results}" PARENT_SCOPE)
  set(FAILURES "${FAILURES}" PARENT_SCOPE)
endfunction()

# Judges RESULT_LINES; sets TESTED to the routines the program tested.
function(judge tag)
  set(tested)
  if(SUMMARY)
    set(ended FALSE)
    foreach(l IN LISTS RESULT_LINES)
      if(l MATCHES "END OF TESTS")
        set(ended TRUE)
      endif()
      if(l MATCHES "\\*\\*\\*|FAIL|SUSPECT|FATAL|NOT DETECTED|ABANDONED|NOT RECOGNIZED|WILL NOT BE TESTED")
        fail("${tag} run: ${l}")
      endif()
    endforeach()
    if(NOT ended)
      fail("${tag} run: the summary does not reach END OF TESTS")
    endif()
    foreach(r IN LISTS REQUESTED)
      set(comp FALSE)
      set(errx FALSE)
      foreach(l IN LISTS RESULT_LINES)
        if(l MATCHES "^ ${r} +PASSED THE COMPUTATIONAL TESTS")
          set(comp TRUE)
        elseif(l MATCHES "^ ${r} +PASSED THE TESTS OF ERROR-EXITS")
          set(errx TRUE)
        endif()
      endforeach()
      if(NOT comp)
        fail("${tag} run: ${r} did not pass its computational tests")
      endif()
      if(ERROR_EXITS AND NOT errx)
        fail("${tag} run: ${r} did not pass its error-exit tests")
      endif()
    endforeach()
    set(tested ${REQUESTED})
  else()
    set(current "")
    set(passed FALSE)
    foreach(l IN LISTS RESULT_LINES ITEMS "Test of subprogram number 0 END")
      if(l MATCHES "Test of subprogram number +[0-9]+ +([A-Z0-9]+)")
        if(current AND NOT passed)
          fail("${tag} run: ${current} did not pass")
        endif()
        set(current "${CMAKE_MATCH_1}")
        set(passed FALSE)
        if(NOT current STREQUAL "END")
          list(APPEND tested "${current}")
        endif()
      elseif(l MATCHES "----- PASS -----")
        set(passed TRUE)
      elseif(l MATCHES "FAIL")
        set(passed FALSE)
        fail("${tag} run: ${current}: ${l}")
      endif()
    endforeach()
    if(NOT tested)
      fail("${tag} run: no routine was tested")
    endif()
  endif()
  list(REMOVE_DUPLICATES FAILURES)
  set(FAILURES "${FAILURES}" PARENT_SCOPE)
  set(TESTED "${tested}" PARENT_SCOPE)
endfunction()

# ------------------------------------------------------- verbose mode 0
run_program(0 plain)
judge(plain)
string(FIND "${TRACE_TEXT}" "RVN_VERBOSE " _pos)
if(_pos GREATER -1)
  fail("plain run: trace lines with the verbose mode 0")
endif()

# ------------------------------------------------------- verbose mode 1
run_program(1 traced)
judge(traced)
set(_report)
foreach(r IN LISTS TESTED)
  string(TOLOWER "${r}" _lower)
  string(REGEX MATCHALL "RVN_VERBOSE ${r}\\(" _calls "${TRACE_TEXT}")
  list(LENGTH _calls _count)
  if("${_lower}_" IN_LIST EXPORTED)
    if(_count EQUAL 0)
      fail("${r} is exported by the library but no call reached it")
    endif()
    list(APPEND _report "  ${r}: served by the library (${_count} traced calls)")
  else()
    list(APPEND _report "  ${r}: not exported, served by the system library")
  endif()
endforeach()

string(REPLACE ";" "\n" _report "${_report}")
message("${_name}: routines tested\n${_report}")
if(FAILURES)
  string(REPLACE ";" "\n  " _f "${FAILURES}")
  message(FATAL_ERROR "${_name} failed:\n  ${_f}\n(output under ${WORKDIR})")
endif()
message("${_name}: every routine passed")
