# Builds the private archive of reference LAPACK routines that the core
# stand-in calls in place of OpenBLAS's routine of the same name: each
# listed routine's member is taken from REFERENCE with its entry renamed
# from <routine>_ to rvn_ref_<routine>_, so that nothing is defined twice,
# and its calls of the other listed routines renamed alike. Its calls of a
# routine in REDIRECTS go to rvn_si_<routine>_ instead, a stand-in entry
# that may reach a definition elsewhere in the process.
#
#   cmake -DNM=nm -DAR=ar -DOBJCOPY=objcopy -DREFERENCE=<archive>
#         -DROUTINES=<r1;r2;...> [-DREDIRECTS=<r;...>] -DOUTPUT=<archive>
#         -P reference_overrides.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
if(NOT DEFINED REDIRECTS)
  set(REDIRECTS "")
endif()
foreach(var NM AR OBJCOPY REFERENCE ROUTINES OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "reference_overrides.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -P -A -g --defined-only ${REFERENCE}
  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${REFERENCE}: ${err}")
endif()
string(REPLACE "[" "<" text "${text}")
string(REPLACE "]" ">" text "${text}")

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(work ${output_dir}/reference_overrides.d)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(REMOVE ${OUTPUT})
set(objects "")
foreach(routine IN LISTS ROUTINES)
  string(REGEX MATCH "<([^>\n]+)>: ${routine}_ T " found "${text}")
  if(NOT found)
    message(FATAL_ERROR "${routine}_ is not defined in ${REFERENCE}")
  endif()
  set(member ${CMAKE_MATCH_1})
  execute_process(COMMAND ${AR} x ${REFERENCE} ${member}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${AR} x ${member} failed: ${err}")
  endif()
  set(renamed ${work}/rvn_ref_${member})
  set(renames --redefine-sym ${routine}_=rvn_ref_${routine}_)
  foreach(other IN LISTS ROUTINES)
    if(NOT other STREQUAL routine AND NOT other IN_LIST REDIRECTS)
      list(APPEND renames --redefine-sym ${other}_=rvn_ref_${other}_)
    endif()
  endforeach()
  foreach(other IN LISTS REDIRECTS)
    if(NOT other STREQUAL routine)
      list(APPEND renames --redefine-sym ${other}_=rvn_si_${other}_)
    endif()
  endforeach()
  execute_process(COMMAND ${OBJCOPY} ${renames} ${work}/${member} ${renamed}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJCOPY} on ${member} failed: ${err}")
  endif()
  list(APPEND objects ${renamed})
endforeach()
execute_process(COMMAND ${AR} qcs ${OUTPUT} ${objects} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${AR} qcs failed: ${err}")
endif()
