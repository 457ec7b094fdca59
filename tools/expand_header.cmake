cmake_minimum_required(VERSION 3.20)
# Writes a public header for users of the installed library: the header's
# text as it is, but each include of a family's generated declarations
# (#include "<family>/declarations.h" or "<family>/<part>_declarations.h",
# which the routine-record generator writes) replaced by the file's lines, and every table block (the lines
# between "/* table: begin */" and "/* table: end */") replaced by the
# declarations that the C preprocessor expands from it, so that the header
# needs none of the family tables. The includes of the tables' vocabulary (every rvn/
# header but the type headers rvn/*_types.h) are read for their macros
# and left out: the written header includes rvn_types.h in their place.
#   -DCC=<compiler> -DINCLUDE=<include dir> -DPUBLISHED=<build include dir> -DROOT=<source root>
#   -DGEN=<generated tables dir>
#   -DIN=<header> -DOUT=<output>
#   -DDEPFILE=<file> -DTARGET=<rule target>  optional: write the files the
#       table blocks read, as the preprocessor lists them, in make's form
file(READ ${IN} text)
# The generated declarations, the whole include line replaced.
string(REGEX MATCHALL "#include \"[a-z_0-9]+/[a-z_0-9]*declarations\\.h\"[^\n]*\n" generated "${text}")
foreach(line ${generated})
  string(REGEX REPLACE "#include \"([a-z_0-9]+/[a-z_0-9]*declarations\\.h)\".*" "\\1" decl "${line}")
  string(STRIP "${decl}" decl)
  if(NOT EXISTS ${GEN}/${decl})
    message(FATAL_ERROR "${IN}: ${GEN}/${decl} was not generated")
  endif()
  file(READ ${GEN}/${decl} decls)
  string(REPLACE "${line}" "${decls}" text "${text}")
endforeach()
# The macros the blocks use come from the header's own includes of the
# interface vocabulary (rvn/*.h), read for their macros only.
string(REGEX MATCHALL "#include \"rvn/[a-z_0-9]+\\.h\"" vocab "${text}")
list(REMOVE_DUPLICATES vocab)
set(imacros)
foreach(line ${vocab})
  string(REGEX REPLACE "#include \"(.*)\"" "\\1" v "${line}")
  list(APPEND imacros -imacros ${v})
endforeach()
# Text outside the blocks without the vocabulary includes.
string(FIND "${text}" "#include \"rvn_types.h\"" has_types)
if(has_types EQUAL -1)
  set(dropped FALSE)
else()
  set(dropped TRUE)
endif()
function(drop_vocabulary var)
  set(t "${${var}}")
  string(REGEX MATCHALL "#include \"rvn/[a-z_0-9]+\\.h\"\n" lines "${t}")
  foreach(line ${lines})
    if(NOT line MATCHES "_types\\.h\"")
      if(dropped)
        string(REPLACE "${line}" "" t "${t}")
      else()
        string(REPLACE "${line}" "#include \"rvn_types.h\"\n" t "${t}")
        set(dropped TRUE)
        set(dropped TRUE PARENT_SCOPE)
      endif()
    endif()
  endforeach()
  set(${var} "${t}" PARENT_SCOPE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/preprocess.cmake)
set(out "")
set(deps "")
while(TRUE)
  string(FIND "${text}" "/* table: begin */" b)
  if(b EQUAL -1)
    drop_vocabulary(text)
    string(APPEND out "${text}")
    break()
  endif()
  string(FIND "${text}" "/* table: end */" e)
  if(e LESS b)
    message(FATAL_ERROR "${IN}: a table block without its end")
  endif()
  string(SUBSTRING "${text}" 0 ${b} head)
  drop_vocabulary(head)
  math(EXPR from "${b} + 18")
  math(EXPR len "${e} - ${from}")
  string(SUBSTRING "${text}" ${from} ${len} block)
  math(EXPR rest "${e} + 16")
  string(SUBSTRING "${text}" ${rest} -1 text)
  get_filename_component(name ${IN} NAME)
  set(tmp ${OUT}.block.c)
  file(WRITE ${tmp} "${block}")
  rvn_preprocess(decls ${tmp} "the table block of ${IN}" SCRATCH
                 -P -x c -DRVN_Complex8=RVN_Complex8 -DRVN_Complex16=RVN_Complex16 ${imacros}
                 -I${INCLUDE} -I${PUBLISHED} -I${GEN} -I${ROOT})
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
rvn_write_depfile()
