# cmake -DCHECK=macros -DCC=<compiler> -DDIRS=<include dirs> -DWORK=<dir> -P check_headers.cmake
#   a C program that includes every public header (the first directory's
#   copy of a name wins, as the compiler's search does) sees no
#   function-like macro named RVN_... or rvn_...: the tables' vocabulary
#   stays inside the build.
# cmake -DCHECK=declared -DDIRS=<include dirs> -DMAP=<version script> -P check_headers.cmake
#   every name of the version script is declared by a public header, but
#   the layer's internal entries that programs do not call: the argument
#   checkers, the in-layer service helpers, the callback adapters, the
#   vector-math loader entries, the 32-bit integer adapters, and the later
#   hops of the error-report chain (xerbla_, XERBLA_, XERBLA), which a
#   program defines to take reports over rather than calls (xerbla is
#   declared).

# The public headers as a program sees them: name -> first directory.
set(headers)
foreach(d ${DIRS})
  file(GLOB hs ${d}/*.h)
  foreach(h ${hs})
    get_filename_component(n ${h} NAME)
    if(NOT DEFINED seen_${n})
      set(seen_${n} TRUE)
      list(APPEND headers ${h})
    endif()
  endforeach()
endforeach()

if(CHECK STREQUAL "macros")
  set(src ${WORK}/all_public_headers.c)
  set(text "")
  foreach(h ${headers})
    get_filename_component(n ${h} NAME)
    string(APPEND text "#include \"${n}\"\n")
  endforeach()
  file(WRITE ${src} "${text}")
  set(incs)
  foreach(d ${DIRS})
    list(APPEND incs -I${d})
  endforeach()
  execute_process(COMMAND ${CC} -std=c11 -dM -E ${incs} ${src} OUTPUT_VARIABLE defs RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the public headers do not preprocess: ${err}")
  endif()
  string(REGEX MATCHALL "#define [Rr][Vv][Nn]_[A-Za-z0-9_]*\\(" helpers "${defs}")
  list(LENGTH helpers count)
  if(count GREATER 0)
    string(REPLACE "#define " "" helpers "${helpers}")
    message(FATAL_ERROR "${count} helper macros reach programs: ${helpers}")
  endif()
  message(STATUS "no helper macros in ${src}")

elseif(CHECK STREQUAL "declared")
  set(text "")
  foreach(h ${headers})
    file(READ ${h} t)
    string(APPEND text "${t}\n")
  endforeach()
  # Declared: an identifier followed by its parameter list, or a variable
  # (followed by ";" or "["). Semicolons and brackets, which CMake lists
  # read as separators and groups, become parentheses first.
  string(REGEX REPLACE "[][;]" "(" text "${text}")
  # A pointer variable, "(*name)(...)", is declared as its name.
  string(REGEX REPLACE "\\(\\*[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\)" "\\1(" text "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t]*\\(" decl "${text}")
  list(TRANSFORM decl REPLACE "[ \t]*\\($" "")
  list(REMOVE_DUPLICATES decl)
  file(READ ${MAP} map)
  string(REGEX MATCH "global:(.*)local:" _ "${map}")
  string(REGEX REPLACE "[ \t\r\n]+" "" names "${CMAKE_MATCH_1}")
  string(REGEX REPLACE ";$" "" names "${names}")
  list(FILTER names EXCLUDE REGEX
    "^(rvn_(blas|lapack|lapack_ps|spblas)_errchk_|rvn_serv_iface_|cdecl_|rvn_vml_serv_|rvn_blas4vml_)|_4dfl$|^(xerbla_|XERBLA_?)$")
  # Entries only Fortran programs call: the legacy Fortran FFTW3 interface
  # and the upper- and lower-case names of the distributed-memory entries,
  # whose C names are declared.
  list(FILTER names EXCLUDE REGEX "^[ds]fftw_[a-z0-9_]*_$|^DFTI[A-Z0-9_]*DM[A-Z0-9_]*$|^dfti[a-z0-9_]*dm[a-z0-9_]*$")
  list(LENGTH names total)
  set(missing ${names})
  list(REMOVE_ITEM missing ${decl})
  list(LENGTH missing count)
  if(count GREATER 0)
    list(SUBLIST missing 0 40 head)
    message(FATAL_ERROR "${count} of ${total} exported names are declared by no public header: ${head}")
  endif()
  message(STATUS "all ${total} names declared")
else()
  message(FATAL_ERROR "CHECK must be macros or declared")
endif()
