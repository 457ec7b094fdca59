# No stand-in can include code of the layer. For each stand-in target, from
# the include directories the build gives it (LISTS/<target>.txt, written
# at generation), a small source is preprocessed that asks for every
# header and table of the layer's family folders (one with routine records
# or an export list, as the top-level CMakeLists.txt tells them); each one
# it reaches is an error, and so is a stand-in header it does not reach
# (the stand-ins' own root must be on the path). A source that includes the
# layer's vml/cpu_tier.hpp must fail to compile. No stand-in source names
# a file by a path that climbs out of its folder ("../"), which no include
# path decides.
#   cmake -DCXX=c++ -DROOT=<source root> -DLISTS=<folder> -DWORK=<folder> -P include_root.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB lists ${LISTS}/*.txt)
if(NOT lists)
  message(FATAL_ERROR "no include lists of stand-in targets in ${LISTS}")
endif()

file(GLOB family_marks ${ROOT}/*/exports*.in ${ROOT}/*/routines.rows)
set(layer_headers)
foreach(mark ${family_marks})
  get_filename_component(dir ${mark} DIRECTORY)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${dir}/*.h ${dir}/*.hpp ${dir}/*.def ${dir}/*.inc)
  list(APPEND layer_headers ${found})
endforeach()
list(REMOVE_DUPLICATES layer_headers)
if(NOT "vml/cpu_tier.hpp" IN_LIST layer_headers)
  message(FATAL_ERROR "the layer's vml/cpu_tier.hpp is not among the headers found under ${ROOT}")
endif()

set(asks "#if !__has_include(\"fork_locks.hpp\")\n#error the stand-ins' root (standin/) is not on the path\n#endif\n")
foreach(h ${layer_headers})
  string(APPEND asks "#if __has_include(\"${h}\")\n#error reaches the layer's ${h}\n#endif\n")
endforeach()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/asks.cpp "${asks}")
file(WRITE ${WORK}/includes_layer.cpp "#include \"vml/cpu_tier.hpp\"\nint main() { return 0; }\n")

set(failed)
foreach(list ${lists})
  get_filename_component(target ${list} NAME_WE)
  file(READ ${list} dirs)
  string(STRIP "${dirs}" dirs)
  set(flags)
  foreach(d ${dirs})
    list(APPEND flags -I${d})
  endforeach()
  execute_process(COMMAND ${CXX} -E -x c++ ${flags} ${WORK}/asks.cpp -o ${WORK}/asks.i
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REGEX MATCHALL "error: #error [^\n]*" reached "${err}")
    list(TRANSFORM reached REPLACE "^error: #error " "")
    if(NOT reached)
      set(reached "${err}")
    endif()
    list(JOIN reached ", " text)
    list(APPEND failed "${target}: ${text}")
    continue()
  endif()
  execute_process(COMMAND ${CXX} -fsyntax-only -x c++ ${flags} ${WORK}/includes_layer.cpp
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "vml/cpu_tier\\.hpp: No such file")
    list(APPEND failed "${target}: a source including vml/cpu_tier.hpp does not fail for want of it")
  endif()
endforeach()

file(GLOB_RECURSE sources ${ROOT}/standin/*.cpp ${ROOT}/standin/*.hpp ${ROOT}/standin/*.h ${ROOT}/standin/*.inc)
foreach(source ${sources})
  file(STRINGS ${source} climbs REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  foreach(line ${climbs})
    file(RELATIVE_PATH name ${ROOT} ${source})
    list(APPEND failed "${name}: ${line}")
  endforeach()
endforeach()

if(failed)
  list(JOIN failed "\n  " text)
  message(FATAL_ERROR "stand-ins that can reach the layer's code:\n  ${text}\n"
                      "A stand-in includes from standin/, include/ and the generated folder only "
                      "(standin/CMakeLists.txt: rvn_standin_include_root).")
endif()
list(LENGTH lists targets)
list(LENGTH layer_headers headers)
message(STATUS "${targets} stand-in targets reach none of the layer's ${headers} headers")
