# Writes the linker version script: every listed name global, everything
# else local. An input is a family's generated list (<family>/exports.list,
# one name a line, read as it is) or a hand-written export list (exports*.in),
# which the C preprocessor expands. With -DDEPFILE=<file> -DTARGET=<rule
# target>, the files the expanded lists read are written there in make's
# form, as the preprocessor lists them.
separate_arguments(INPUTS)
set(body "")
set(deps "")
set(depflags)
foreach(in ${INPUTS})
  if(in MATCHES "\\.list$")
    file(READ ${in} names)
  else()
    if(DEPFILE)
      set(depflags -MD -MP -MF ${DEPFILE}.tmp -MT ${TARGET})
    endif()
    execute_process(COMMAND ${CC} -E -P -x c -I${INCLUDE} -I${GEN} -I${ROOT} ${depflags} ${in}
                    OUTPUT_VARIABLE names RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "expanding ${in} failed")
    endif()
    if(DEPFILE)
      file(READ ${DEPFILE}.tmp d)
      string(APPEND deps "${d}")
      file(REMOVE ${DEPFILE}.tmp)
    endif()
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" "\n" names "${names}")
  string(APPEND body "${names}\n")
endforeach()
string(REGEX REPLACE "\n\n+" "\n" body "${body}")
file(WRITE ${OUT}.tmp "{\n  global:\n${body}\n  local: *;\n};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
if(DEPFILE)
  file(WRITE ${DEPFILE} "${deps}")
endif()
