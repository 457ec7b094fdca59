# Builds the private archive of reference LAPACK objects that the OpenBLAS
# archive lacks: every member of REFERENCE whose defined global symbols are
# all absent from OPENBLAS. Members that share even one name with OpenBLAS
# stay out, so that no symbol is defined twice in the core.
#
#   cmake -DNM=nm -DAR=ar -DOPENBLAS=<archive> -DREFERENCE=<archive>
#         -DOUTPUT=<archive> [-DLIST=<file>] -P reference_extras.cmake
foreach(var NM AR OPENBLAS REFERENCE OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "reference_extras.cmake: ${var} is not set")
  endif()
endforeach()

# Defined global symbols, one "name type value size" line each (POSIX form).
function(defined_symbols archive out)
  execute_process(COMMAND ${NM} -P -A -g --defined-only ${archive}
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${archive}: ${err}")
  endif()
  # List elements must hold no brackets: "archive<member>: name type value size".
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REPLACE ";" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names OpenBLAS defines, as a set of variables.
defined_symbols(${OPENBLAS} openblas_text)
string(REGEX MATCHALL ">: [^ \n]+ " openblas_names "${openblas_text}")
foreach(entry IN LISTS openblas_names)
  string(REGEX REPLACE "^>: ([^ ]+) $" "\\1" name "${entry}")
  set("ob:${name}" 1)
endforeach()
list(LENGTH openblas_names openblas_count)
if(openblas_count EQUAL 0)
  message(FATAL_ERROR "no symbols read from ${OPENBLAS}")
endif()

# Each reference member is a candidate until one of its names is found.
defined_symbols(${REFERENCE} reference_text)
string(REGEX MATCHALL "<[^>\n]+>: [^ \n]+ " reference_entries "${reference_text}")
set(members "")
foreach(entry IN LISTS reference_entries)
  string(REGEX REPLACE "^<([^>]+)>: ([^ ]+) $" "\\1;\\2" pair "${entry}")
  list(GET pair 0 member)
  list(GET pair 1 name)
  if(NOT DEFINED "seen:${member}")
    set("seen:${member}" 1)
    list(APPEND members ${member})
  endif()
  if(DEFINED "ob:${name}")
    set("shared:${member}" 1)
  endif()
endforeach()
set(taken "")
foreach(member IN LISTS members)
  if(NOT DEFINED "shared:${member}")
    list(APPEND taken ${member})
  endif()
endforeach()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(work ${output_dir}/reference_extras.d)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(REMOVE ${OUTPUT})
set(objects "")
if(taken)
  execute_process(COMMAND ${AR} x ${REFERENCE} ${taken}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${AR} x failed: ${err}")
  endif()
  foreach(member IN LISTS taken)
    list(APPEND objects ${work}/${member})
  endforeach()
endif()
# An archive with no members is valid and links to nothing.
execute_process(COMMAND ${AR} qcs ${OUTPUT} ${objects}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${AR} qcs failed: ${err}")
endif()
if(DEFINED LIST)
  string(REPLACE ";" "\n" listing "${taken}")
  file(WRITE ${LIST} "${listing}\n")
endif()
list(LENGTH taken taken_count)
message(STATUS "reference LAPACK objects taken: ${taken_count}")
