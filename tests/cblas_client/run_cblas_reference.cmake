# Runs one reference CBLAS test program with the library preloaded and
# decides pass or fail from what it prints.
#
#   cmake -DPROGRAM=<path> [-DINPUT=<input file>] -DWORKDIR=<dir>
#         -DPRELOAD=<lib>:<lib>... -P run_cblas_reference.cmake
#
# The programs' own cblas_xerbla takes other arguments than this
# library's, so their error-exit tests are switched off in a copy of the
# input file. The program runs with the verbose mode 1: every routine the
# input names must have passed in both layouts (Level 2 and 3), every
# routine of a Level 1 program must print PASS, and trace lines must show
# that the library served the calls.
cmake_minimum_required(VERSION 3.20)

foreach(v PROGRAM WORKDIR PRELOAD)
  if(NOT DEFINED ${v} OR "${${v}}" STREQUAL "")
    message(FATAL_ERROR "run_cblas_reference.cmake: ${v} not given")
  endif()
endforeach()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "${PROGRAM} not found (Debian package libblas64-test)")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

set(input_args)
set(requested)
if(INPUT)
  file(READ "${INPUT}" text)
  string(REGEX REPLACE "\nT( +LOGICAL FLAG, T TO TEST ERROR EXITS)" "\nF\\1" text "${text}")
  file(WRITE "${WORKDIR}/input" "${text}")
  set(input_args INPUT_FILE "${WORKDIR}/input")
  string(REGEX MATCHALL "\ncblas_[a-z0-9]+ +T" lines "${text}")
  foreach(l IN LISTS lines)
    string(REGEX REPLACE "^\n(cblas_[a-z0-9]+).*" "\\1" r "${l}")
    list(APPEND requested "${r}")
  endforeach()
  if(NOT requested)
    message(FATAL_ERROR "${INPUT}: selects no routine")
  endif()
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "LD_PRELOAD=${PRELOAD}" RVN_VERBOSE=1 GFORTRAN_UNBUFFERED_PRECONNECTED=y
          "${PROGRAM}" ${input_args}
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_FILE "${WORKDIR}/stdout.txt" ERROR_FILE "${WORKDIR}/stderr.txt"
  RESULT_VARIABLE rc TIMEOUT 1200)

set(failures)
file(READ "${WORKDIR}/stderr.txt" err)
string(REGEX REPLACE "Note: The following floating-point exceptions are signalling:[^\n]*\n?" "" err "${err}")
string(STRIP "${err}" err)
if(NOT rc STREQUAL "0")
  list(APPEND failures "exit status ${rc}")
endif()
if(NOT err STREQUAL "")
  list(APPEND failures "standard error: ${err}")
endif()

file(STRINGS "${WORKDIR}/stdout.txt" out)
set(results)
set(traced 0)
foreach(l IN LISTS out)
  if(l MATCHES "^RVN_VERBOSE ")
    math(EXPR traced "${traced} + 1")
  else()
    list(APPEND results "${l}")
  endif()
endforeach()
if(traced EQUAL 0)
  list(APPEND failures "no trace line: the calls did not reach the library")
endif()

foreach(l IN LISTS results)
  if(l MATCHES "FAIL|SUSPECT|\\*\\*\\*|FATAL|NOT DETECTED|ABANDONED")
    list(APPEND failures "${l}")
  endif()
endforeach()
if(INPUT)
  set(ended FALSE)
  foreach(l IN LISTS results)
    if(l MATCHES "END OF TESTS")
      set(ended TRUE)
    endif()
  endforeach()
  if(NOT ended)
    list(APPEND failures "the output does not reach END OF TESTS")
  endif()
  # Both layouts are tested (the input files ask for both): two passes per
  # routine, some programs naming the layout, some not.
  foreach(r IN LISTS requested)
    set(passed 0)
    foreach(l IN LISTS results)
      if(l MATCHES "^ ${r} +PASSED THE (COLUMN-MAJOR +|ROW-MAJOR +)?COMPUTATIONAL TESTS")
        math(EXPR passed "${passed} + 1")
      endif()
    endforeach()
    if(NOT passed EQUAL 2)
      list(APPEND failures "${r} passed the tests of ${passed} of the 2 layouts")
    endif()
  endforeach()
else()
  set(sections 0)
  set(passes 0)
  foreach(l IN LISTS results)
    if(l MATCHES "Test of subprogram number")
      math(EXPR sections "${sections} + 1")
    elseif(l MATCHES "----- PASS -----")
      math(EXPR passes "${passes} + 1")
    endif()
  endforeach()
  if(sections EQUAL 0 OR NOT passes EQUAL sections)
    list(APPEND failures "${passes} of ${sections} routines passed")
  endif()
endif()

get_filename_component(name "${PROGRAM}" NAME)
if(failures)
  string(REPLACE ";" "\n  " f "${failures}")
  message(FATAL_ERROR "${name} failed:\n  ${f}\n(output under ${WORKDIR})")
endif()
message("${name}: every routine passed (${traced} traced calls)")
