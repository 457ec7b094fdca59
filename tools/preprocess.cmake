# The C preprocessor as the table scripts run it (included by them).
#   rvn_preprocess(<var> <input> <what> <flags>...)
# expands <input> with the compiler ${CC} (-E and <flags>) into <var>, and
# stops the script with "expanding <what> failed" if it fails. With
# -DDEPFILE=<file> -DTARGET=<rule target> given to the script, the files the
# input read are added to the caller's `deps` in make's form (the input
# itself left out when it is the script's own scratch copy, SCRATCH); the
# script writes `deps` to DEPFILE at its end (rvn_write_depfile).
function(rvn_preprocess var in what)
  cmake_parse_arguments(PP "SCRATCH" "" "" ${ARGN})
  set(depflags)
  if(DEPFILE)
    set(depflags -MD -MP -MF ${DEPFILE}.tmp -MT ${TARGET})
  endif()
  execute_process(COMMAND ${CC} -E ${PP_UNPARSED_ARGUMENTS} ${depflags} ${in}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expanding ${what} failed")
  endif()
  if(DEPFILE)
    file(READ ${DEPFILE}.tmp d)
    if(PP_SCRATCH)
      string(REPLACE "${in}" "" d "${d}")
    endif()
    set(deps "${deps}${d}" PARENT_SCOPE)
    file(REMOVE ${DEPFILE}.tmp)
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(rvn_write_depfile)
  if(DEPFILE)
    file(WRITE ${DEPFILE} "${deps}")
  endif()
endfunction()
