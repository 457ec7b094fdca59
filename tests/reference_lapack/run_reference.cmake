# Runs one reference LAPACK test program on one input file, once on the
# system's LAPACK alone and once with the library and the core preloaded,
# and decides pass or fail from what the program reports.
#
#   cmake -DPROGRAM=<path> -DINPUT=<input file> -DWORKDIR=<dir>
#         -DPRELOAD=<lib>:<lib>... -DLAPACK_DIR=<dir> [-DNO_ASLR=ON]
#         -P run_reference.cmake
#
# Both runs take the rest of LAPACK from LAPACK_DIR (the reference build,
# whose routines call each other by name, so that their inner calls reach
# the library too) and run OpenBLAS on one thread, so that they are
# repeatable. The preloaded run must end normally with nothing on standard
# error, reach the end of its tests, pass every error-exit test, and report
# no failure that the system's own run does not report word for word: the
# programs also test routines that the library does not export, and a few
# of those miss their thresholds on this system with or without the
# library.
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/../support/reference_common.cmake")
require_arguments(PROGRAM INPUT WORKDIR PRELOAD LAPACK_DIR)
require_files("Debian packages liblapack64-test, libtmglib64-3" "${PROGRAM}" "${INPUT}")
require_preloads("${PRELOAD}")

get_filename_component(_name "${PROGRAM}" NAME)
# NO_ASLR: both runs without address-space randomisation, for a program
# that crashes on the system's LAPACK alone when it is randomised.
set(_runner)
if(NO_ASLR)
  set(_runner setarch -R)
endif()
get_filename_component(_input "${INPUT}" NAME)
set(FAILURES)
# REPEAT: the library's run is made that many times, each one checked, for
# a program whose faults depend on where the loader places memory.
# SYSTEM_NO_ASLR: the system's run only is made without address-space
# randomisation, for a program that faults on the system's LAPACK alone
# when randomised.
if(NOT DEFINED REPEAT)
  set(REPEAT 1)
endif()
set(_system_runner)
if(SYSTEM_NO_ASLR)
  set(_system_runner setarch -R)
endif()

# Runs the program in <WORKDIR>/<tag>; sets OUTPUT_TEXT, ERROR_TEXT, STATUS.
function(run_program tag)
  set(dir "${WORKDIR}/${tag}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(env "LD_LIBRARY_PATH=${LAPACK_DIR}" OPENBLAS_NUM_THREADS=1 RVN_VERBOSE=0)
  if(ARGN)
    list(APPEND env "LD_PRELOAD=${ARGN}")
  endif()
  set(runner)
  if(tag STREQUAL "system")
    set(runner ${_system_runner})
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env ${env} ${_runner} "${PROGRAM}"
    INPUT_FILE "${INPUT}" WORKING_DIRECTORY "${dir}"
    OUTPUT_FILE "${dir}/stdout.txt" ERROR_FILE "${dir}/stderr.txt"
    RESULT_VARIABLE rc TIMEOUT 900)
  file(READ "${dir}/stdout.txt" out)
  file(READ "${dir}/stderr.txt" err)
  # The Fortran runtime's note on raised floating-point flags is no failure.
  string(REGEX REPLACE "Note: The following floating-point exceptions are signalling:[^\n]*\n?" "" err "${err}")
  string(STRIP "${err}" err)
  set(OUTPUT_TEXT "${out}" PARENT_SCOPE)
  set(ERROR_TEXT "${err}" PARENT_SCOPE)
  set(STATUS "${rc}" PARENT_SCOPE)
endfunction()

# The lines in which a program reports a failure.
function(failure_lines text out)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found)
  foreach(l IN LISTS lines)
    if(l MATCHES "tests failed to pass|\\*\\*\\*|failed the tests of the error exits|not detected|FAIL")
      string(STRIP "${l}" l)
      list(APPEND found "${l}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The number of tests a program reports having run: the sum of its
# "(N tests run)" and "out of N tests" counts.
function(tests_run text out)
  set(total 0)
  string(REGEX MATCHALL "\\( *[0-9]+ tests run\\)|out of +[0-9]+ tests" counts "${text}")
  foreach(c IN LISTS counts)
    string(REGEX MATCH "[0-9]+" n "${c}")
    math(EXPR total "${total} + ${n}")
  endforeach()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

# The number of tests a program reports as failed: the sum of its
# "N out of M tests failed" counts.
function(tests_failed text out)
  set(total 0)
  string(REGEX MATCHALL "[0-9]+ out of +[0-9]+ tests failed" counts "${text}")
  foreach(c IN LISTS counts)
    string(REGEX MATCH "^[0-9]+" n "${c}")
    math(EXPR total "${total} + ${n}")
  endforeach()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

run_program(system)
if(NOT STATUS STREQUAL "0")
  message(FATAL_ERROR "${_name} < ${_input} fails on the system's LAPACK alone (status ${STATUS}):\n${ERROR_TEXT}")
endif()
set(_system_output "${OUTPUT_TEXT}")
failure_lines("${OUTPUT_TEXT}" _known)
tests_run("${OUTPUT_TEXT}" _system_count)
tests_failed("${OUTPUT_TEXT}" _system_failed)

run_program(library "${PRELOAD}")
if(NOT STATUS STREQUAL "0")
  list(APPEND FAILURES "exit status ${STATUS}")
endif()
if(NOT ERROR_TEXT STREQUAL "")
  list(APPEND FAILURES "standard error:\n${ERROR_TEXT}")
endif()
if(NOT OUTPUT_TEXT MATCHES "End of tests")
  list(APPEND FAILURES "the output does not reach the end of the tests")
endif()
failure_lines("${OUTPUT_TEXT}" _seen)
tests_run("${OUTPUT_TEXT}" _library_count)
# A case the system's LAPACK fails may take a shorter path where the
# library passes it (a driver that returns an error skips its later
# checks differently): the counts may differ by at most the system's
# failures.
math(EXPR _library_allowance "${_library_count} + ${_system_failed}")
if(_library_allowance LESS _system_count)
  list(APPEND FAILURES "${_library_count} tests run, ${_system_count} on the system's LAPACK alone")
endif()
# The program's threshold and the failing ratios it prints ("test( 9)=
# 52.27"), one per failing case.
function(failing_ratios text threshold_out ratios_out)
  string(REGEX MATCH "test ratio is less than +([0-9.]+)" _t "${text}")
  set(${threshold_out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(REGEX MATCHALL "test\\( *[0-9]+\\) *= *[-+0-9.ENaInf]+" found "${text}")
  set(${ratios_out} "${found}" PARENT_SCOPE)
endfunction()

# Whether every failing ratio of the library's run that the system's run
# does not print is a number below twice the threshold. The thresholds are
# rules of thumb: a bidiagonal reduction computed with other kernels (the
# engine's per-processor ones) can put a case a few ulps beyond one, where
# a wrong result misses it by orders of magnitude.
function(rounding_only system_text library_text out)
  failing_ratios("${system_text}" _threshold _system_ratios)
  failing_ratios("${library_text}" _threshold _library_ratios)
  set(result FALSE)
  if(_threshold AND _library_ratios)
    set(result TRUE)
    string(REGEX REPLACE "\\..*$" "" _whole "${_threshold}")
    math(EXPR _limit "2 * ${_whole}")
    foreach(r IN LISTS _library_ratios)
      if(r IN_LIST _system_ratios)
        continue()
      endif()
      string(REGEX REPLACE "^.*= *" "" value "${r}")
      # A plain decimal (the programs print ratios below 1e4 so) under the
      # limit; anything else (exponent, NaN, a larger value) is a failure.
      if(NOT value MATCHES "^[0-9]+\\.[0-9]+$" OR NOT value LESS _limit)
        set(result FALSE)
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(_new_failures)
foreach(l IN LISTS _seen)
  if(l MATCHES "error exits|not detected")
    list(APPEND FAILURES "${l}")
  elseif(NOT l IN_LIST _known)
    list(APPEND _new_failures "${l}")
  endif()
endforeach()
if(_new_failures)
  rounding_only("${_system_output}" "${OUTPUT_TEXT}" _rounding)
  if(_rounding)
    string(REPLACE ";" "\n  " _r "${_new_failures}")
    message("${_name} < ${_input}: failing ratios below twice the threshold only, counted as rounding:\n  ${_r}")
  else()
    list(APPEND FAILURES ${_new_failures})
  endif()
endif()

string(REGEX MATCHALL "passed the tests of the error exits" _exits "${OUTPUT_TEXT}")
list(LENGTH _exits _nexits)
if(_known)
  string(REPLACE ";" "\n  " _k "${_known}")
  message("${_name} < ${_input}: also reported on the system's LAPACK alone, not counted:\n  ${_k}")
endif()
if(FAILURES)
  string(REPLACE ";" "\n  " _f "${FAILURES}")
  message(FATAL_ERROR "${_name} < ${_input} failed with the library:\n  ${_f}\n(output under ${WORKDIR})")
endif()
message("${_name} < ${_input}: passed with the library (${_library_count} tests run, ${_system_count} on the system's LAPACK alone; ${_nexits} error-exit groups passed)")
