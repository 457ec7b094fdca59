# Expands each export-list input with the C preprocessor and writes the
# linker version script: every listed name global, everything else local.
separate_arguments(INPUTS)
set(body "")
foreach(in ${INPUTS})
  execute_process(COMMAND ${CC} -E -P -x c -I${INCLUDE} -I${GEN} -I${ROOT} ${in}
                  OUTPUT_VARIABLE names RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expanding ${in} failed")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" "\n" names "${names}")
  string(APPEND body "${names}\n")
endforeach()
string(REGEX REPLACE "\n\n+" "\n" body "${body}")
file(WRITE ${OUT}.tmp "{\n  global:\n${body}\n  local: *;\n};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
