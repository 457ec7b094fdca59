# Writes the linker version script: every listed name global, everything
# else local. An input is a family's generated list (<family>/exports.list,
# one name a line, read as it is) or a hand-written export list (exports*.in),
# which the C preprocessor expands. With -DDEPFILE=<file> -DTARGET=<rule
# target>, the files the expanded lists read are written there in make's
# form, as the preprocessor lists them.
include(${CMAKE_CURRENT_LIST_DIR}/preprocess.cmake)
separate_arguments(INPUTS)
set(body "")
set(deps "")
foreach(in ${INPUTS})
  if(in MATCHES "\\.list$")
    file(READ ${in} names)
  else()
    rvn_preprocess(names ${in} ${in} -P -x c -I${INCLUDE} -I${GEN} -I${ROOT})
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" "\n" names "${names}")
  string(APPEND body "${names}\n")
endforeach()
string(REGEX REPLACE "\n\n+" "\n" body "${body}")
file(WRITE ${OUT}.tmp "{\n  global:\n${body}\n  local: *;\n};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
rvn_write_depfile()
