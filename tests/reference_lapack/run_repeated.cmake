# Runs run_reference.cmake COUNT times with the same arguments and fails at
# the first failing run: for a program whose failure depends on where the
# loader happens to place memory, so that one passing run proves little.
#
#   cmake -DCOUNT=<n> <the arguments of run_reference.cmake> -P run_repeated.cmake
cmake_minimum_required(VERSION 3.20)
foreach(var COUNT PROGRAM INPUT WORKDIR PRELOAD LAPACK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_repeated.cmake: ${var} is not set")
  endif()
endforeach()
foreach(i RANGE 1 ${COUNT})
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=${PROGRAM} -DINPUT=${INPUT} -DWORKDIR=${WORKDIR}/run${i}
            -DPRELOAD=${PRELOAD} -DLAPACK_DIR=${LAPACK_DIR}
            -P "${CMAKE_CURRENT_LIST_DIR}/run_reference.cmake"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${i} of ${COUNT} failed:\n${out}${err}")
  endif()
endforeach()
message(STATUS "${COUNT} runs passed")
