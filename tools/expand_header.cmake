cmake_minimum_required(VERSION 3.20)
# Writes a public header for users of the installed library: the header's
# text as it is, but every table block (the lines between
# "/* table: begin */" and "/* table: end */") replaced by the declarations
# that the C preprocessor expands from it, so that the header needs none of
# the family tables.
#   -DCC=<compiler> -DINCLUDE=<include dir> -DROOT=<source root> -DIN=<header> -DOUT=<output>
file(READ ${IN} text)
# The macros the blocks use come from the header's own includes of the
# interface vocabulary (rvn/*.h), read for their macros only.
string(REGEX MATCHALL "#include \"rvn/[a-z_0-9]+\\.h\"" vocab "${text}")
set(imacros)
foreach(v ${vocab})
  string(REGEX REPLACE "#include \"(.*)\"" "\\1" v "${v}")
  list(APPEND imacros -imacros ${v})
endforeach()
set(out "")
while(TRUE)
  string(FIND "${text}" "/* table: begin */" b)
  if(b EQUAL -1)
    string(APPEND out "${text}")
    break()
  endif()
  string(FIND "${text}" "/* table: end */" e)
  if(e LESS b)
    message(FATAL_ERROR "${IN}: a table block without its end")
  endif()
  string(SUBSTRING "${text}" 0 ${b} head)
  math(EXPR from "${b} + 18")
  math(EXPR len "${e} - ${from}")
  string(SUBSTRING "${text}" ${from} ${len} block)
  math(EXPR rest "${e} + 16")
  string(SUBSTRING "${text}" ${rest} -1 text)
  get_filename_component(name ${IN} NAME)
  set(tmp ${OUT}.block.c)
  file(WRITE ${tmp} "${block}")
  execute_process(COMMAND ${CC} -E -P -x c -DRVN_Complex8=RVN_Complex8 -DRVN_Complex16=RVN_Complex16 ${imacros} -I${INCLUDE} -I${ROOT} ${tmp}
                  OUTPUT_VARIABLE decls RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expanding the table block of ${IN} failed")
  endif()
  file(REMOVE ${tmp})
  # One declaration a line; the complex types stay the macros a caller may
  # define before inclusion.
  string(REGEX REPLACE "\\); +" ");\n" decls "${decls}")
  string(REGEX REPLACE "\n[ \t\n]*\n" "\n" decls "${decls}")
  string(REGEX REPLACE "^[ \t\n]+" "" decls "${decls}")
  string(APPEND out "${head}${decls}")
endwhile()
file(WRITE ${OUT}.tmp "${out}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
