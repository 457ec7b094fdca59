cmake_minimum_required(VERSION 3.20)
# Lists every exported name with the family that exports it and the table
# (or export list) whose row gives it, one name a line, tab-separated: the
# input of the routine index (make_routine_index.py).
#   -DCC=<compiler> -DINCLUDE=<include dir> -DPUBLISHED=<build include dir> -DROOT=<source root>
#   -DGEN=<generated tables dir> -DINPUTS="<export lists>" -DOUT=<names.tsv>
# Each hand-written export list is expanded as the export map is, but with
# line markers, so that each name is traced to the file and line of the row
# it comes from; a family's generated list (<family>/exports.list) gives the
# family's records (<family>/routines.rows).
# With -DDEPFILE=<file> -DTARGET=<rule target>, the files the expanded lists
# read are written there in make's form.
include(${CMAKE_CURRENT_LIST_DIR}/preprocess.cmake)
separate_arguments(INPUTS)
set(deps "")

# The lines of a text as a CMake list: backslashes, semicolons and brackets,
# which a list would read as escapes and groups, become /, "," and
# parentheses first.
function(as_lines text out)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(rows "")
set(count 0)
foreach(in ${INPUTS})
  if(in MATCHES "\\.list$")
    get_filename_component(dir ${in} DIRECTORY)
    get_filename_component(family ${dir} NAME)
    file(STRINGS ${in} names REGEX "[A-Za-z_]")
    foreach(name ${names})
      string(REGEX REPLACE "[; \t]" "" name "${name}")
      string(APPEND rows "${name}\t${family}\t${family}/routines.rows\n")
      math(EXPR count "${count} + 1")
    endforeach()
    continue()
  endif()
  file(RELATIVE_PATH rel ${ROOT} ${in})
  string(REGEX REPLACE "/.*" "" family "${rel}")
  rvn_preprocess(text ${in} ${in} -x c -I${INCLUDE} -I${PUBLISHED} -I${GEN} -I${ROOT})
  as_lines("${text}" lines)
  set(cur_file "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^# [0-9]+ \"([^\"]+)\"")
      set(cur_file "${CMAKE_MATCH_1}")
      continue()
    endif()
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${line}")
    if(names)
      get_filename_component(abs "${cur_file}" ABSOLUTE BASE_DIR ${ROOT})
      if(abs MATCHES "^${ROOT}/")
        file(RELATIVE_PATH table ${ROOT} ${abs})
      else()
        get_filename_component(table ${abs} NAME)
      endif()
      foreach(name ${names})
        string(APPEND rows "${name}\t${family}\t${table}\n")
        math(EXPR count "${count} + 1")
      endforeach()
    endif()
  endforeach()
endforeach()

file(WRITE ${OUT}.tmp "${rows}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
rvn_write_depfile()
file(REMOVE ${OUT}.tmp)
message(STATUS "exported names: ${count}")
