# Takes the library into a project outside this one and runs a program,
# every way a user does it, the README's own lines among them:
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DWORK=<scratch dir> -DCC=<compiler>
#         -P check_consumer.cmake
# 1. installs the build into <scratch>/prefix and checks what is there;
# 2. the installed package through the README's CMake lines, through
#    pkg-config, and with the README's compiler lines (plain and with
#    pkg-config) as they are written;
# 3. the build tree's package and pkg-config file, the README's
#    pkg-config line running with no run path of its own;
# 4. add_subdirectory of the source tree: the program alone, then all.
set(prefix ${WORK}/prefix)
set(consumer ${SOURCE}/packaging/consumer)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# A program's run: the output must end with "ok".
function(run_program what exe)
  run("${what}" ${exe})
  if(NOT last_output MATCHES "ok\n$")
    message(FATAL_ERROR "${what}: ${last_output}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

# The README's lines of "Compiling a program": its indented command and
# CMake lines, and the cluster DFT's mpicc line and find_package call,
# which its text quotes.
file(READ ${SOURCE}/README.md readme)
string(FIND "${readme}" "\n### Compiling a program\n" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md has no section \"Compiling a program\"")
endif()
string(SUBSTRING "${readme}" ${at} -1 section)
string(SUBSTRING "${section}" 1 -1 section)
string(FIND "${section}" "\n### " end)
string(SUBSTRING "${section}" 0 ${end} section)
string(REGEX MATCHALL "\n    [^\n]+" lines "${section}")
set(readme_cc)
set(readme_pkgconfig_cc)
set(readme_pkgconfig_path)
set(readme_cmake "")
foreach(line ${lines})
  string(STRIP "${line}" line)
  if(line MATCHES "^cc .*pkg-config")
    set(readme_pkgconfig_cc "${line}")
  elseif(line MATCHES "^cc ")
    set(readme_cc "${line}")
  elseif(line MATCHES "^export PKG_CONFIG_PATH=")
    set(readme_pkgconfig_path "${line}")
  elseif(line MATCHES "^(find_package|target_link_libraries)\\(")
    string(APPEND readme_cmake "${line}\n")
  endif()
endforeach()
string(REGEX MATCH "`(mpicc [^`]+)`" _ "${section}")
set(readme_mpicc "${CMAKE_MATCH_1}")
string(REGEX MATCH "`(find_package\\([^`]*COMPONENTS cdft\\))`" _ "${section}")
set(readme_cdft "${CMAKE_MATCH_1}")
foreach(v readme_cc readme_pkgconfig_cc readme_pkgconfig_path readme_cmake readme_mpicc readme_cdft)
  if(NOT ${v})
    message(FATAL_ERROR "README.md's \"Compiling a program\" lacks a line the check runs (${v})")
  endif()
endforeach()
if(NOT readme_cmake MATCHES "find_package" OR NOT readme_cmake MATCHES "target_link_libraries\\(prog ")
  message(FATAL_ERROR "README.md's CMake lines are not a find_package and the linking of prog:\n${readme_cmake}")
endif()
# The CMake lines go into the consumer project as they are.
file(WRITE ${WORK}/readme_cmake.cmake "${readme_cmake}")
file(WRITE ${WORK}/readme_cdft.cmake "${readme_cdft}\n")

# Runs README lines in a shell of their own, in a folder holding the
# program as prog.c, with P the prefix given, the compiler named cc the
# one the build uses and no library path from the environment; the
# program they write is a.out.
function(readme_lines what source p)
  set(dir ${WORK}/${what})
  file(MAKE_DIRECTORY ${dir})
  configure_file(${source} ${dir}/prog.c COPYONLY)
  string(REPLACE ";" "\n" body "${ARGN}")
  file(WRITE ${dir}/lines.sh "set -e\nunset LD_LIBRARY_PATH\ncc() { \"${CC}\" \"$@\"; }\nP='${p}'\n${body}\n")
  execute_process(COMMAND sh ${dir}/lines.sh WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the README's lines failed (${rc}):\n${ARGN}\n${out}\n${err}")
  endif()
  set(last_exe ${dir}/a.out PARENT_SCOPE)
endfunction()

function(consumer name mode)
  set(dir ${WORK}/${name})
  run("configure ${name}" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -DRVN_MODE=${mode}
      -DRVN_README_CMAKE=${WORK}/readme_cmake.cmake ${ARGN})
  run("build ${name}" ${CMAKE_COMMAND} --build ${dir})
  run_program("${name}" ${dir}/prog)
endfunction()

# 1. The install tree.
run("install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
include(GNUInstallDirs)
set(lib ${prefix}/${CMAKE_INSTALL_LIBDIR})
foreach(f ${lib}/librvn_quarn_ilp64.so.1 ${lib}/librvn_core.so.1 ${lib}/librvn_quarn_ilp64.so ${lib}/librvn_vml_t3.so
          ${lib}/pkgconfig/rvn_quarn_ilp64.pc ${lib}/cmake/rvn_quarn_ilp64/rvn_quarn_ilp64Config.cmake
          ${prefix}/include/rvn_quarn/cblas.h ${prefix}/include/rvn_quarn/lapacke.h
          ${prefix}/include/rvn_quarn/rvn_blas.h ${prefix}/include/rvn_quarn/rvn_quarn.fi
          ${prefix}/share/doc/rvn_quarn_ilp64/routines.md ${prefix}/share/doc/rvn_quarn_ilp64/README.md
          ${prefix}/share/doc/rvn_quarn_ilp64/LICENSE)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB stray ${prefix}/include/rvn_quarn/rvn/*.h)
list(FILTER stray EXCLUDE REGEX "_types\\.h$")
if(stray)
  message(FATAL_ERROR "table vocabulary installed: ${stray}")
endif()
run("readelf" readelf -d ${lib}/librvn_quarn_ilp64.so.1)
if(NOT last_output MATCHES "SONAME\\)[^\n]*\\[librvn_quarn_ilp64\\.so\\.1\\]")
  message(FATAL_ERROR "the layer's SONAME is not versioned: ${last_output}")
endif()
# The installed headers alone: no helper macros reach a program.
run("installed headers" ${CMAKE_COMMAND} -DCHECK=macros -DCC=${CC} -DDIRS=${prefix}/include/rvn_quarn -DWORK=${WORK}
    -P ${SOURCE}/tests/standard_headers/check_headers.cmake)

# The installed README's and notes' relative links reach installed files.
set(docdir ${prefix}/share/doc/rvn_quarn_ilp64)
file(GLOB installed_notes RELATIVE ${docdir} ${docdir}/docs/*.md)
foreach(note README.md ${installed_notes})
  file(READ ${docdir}/${note} installed_text)
  get_filename_component(notedir ${docdir}/${note} DIRECTORY)
  # (A list element holding "]" would not split, so the links are marked
  # first; a target holds no space, which leaves out code such as "[&](bool
  # row)".)
  string(REPLACE "](" "<link>" installed_text "${installed_text}")
  string(REGEX MATCHALL "<link>[^)#: ]+[)#]" links "${installed_text}")
  foreach(link ${links})
    string(REGEX REPLACE "^<link>(.*).$" "\\1" target "${link}")
    if(NOT EXISTS ${notedir}/${target})
      message(FATAL_ERROR "the installed ${note} links to ${target}, which is not installed")
    endif()
  endforeach()
endforeach()
message(STATUS "installed README and notes: their links hold")

# Every target of the package is a component of its name, and a name
# that is none is refused, the message naming the components.
set(components rvn_quarn_ilp64 rvn_core)
if(EXISTS ${lib}/librvn_cdft.so.1)
  list(APPEND components cdft rvn_cdft)
endif()
foreach(c ${components} nonesuch)
  set(dir ${WORK}/component_${c})
  file(MAKE_DIRECTORY ${dir})
  set(t ${c})
  if(c STREQUAL "cdft")
    set(t rvn_cdft)
  endif()
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)\nproject(component_${c} C)\n"
       "find_package(rvn_quarn_ilp64 REQUIRED COMPONENTS ${c})\n"
       "if(NOT TARGET rvn_quarn_ilp64::${t})\n  message(FATAL_ERROR \"no target rvn_quarn_ilp64::${t}\")\nendif()\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -DCMAKE_PREFIX_PATH=${prefix}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(c STREQUAL "nonesuch")
    if(rc EQUAL 0 OR NOT err MATCHES "no component nonesuch: the components are")
      message(FATAL_ERROR "component nonesuch was not refused as none (${rc}):\n${err}")
    endif()
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "component ${c} not found (${rc}):\n${out}\n${err}")
  endif()
endforeach()
message(STATUS "components ${components} found, nonesuch refused")

# 2. The installed package, four ways.
consumer(installed_cmake cmake -DCMAKE_PREFIX_PATH=${prefix})
set(ENV{PKG_CONFIG_PATH} ${lib}/pkgconfig)
consumer(installed_pkgconfig pkgconfig)
readme_lines(readme_pkgconfig_line ${consumer}/main.c ${prefix} "${readme_pkgconfig_path}" "${readme_pkgconfig_cc}")
run_program("the README's pkg-config line" ${last_exe})
readme_lines(readme_plain_line ${consumer}/main.c ${prefix} "${readme_cc}")
run_program("the README's compiler line" ${last_exe})

# The cluster DFT from the installed prefix in MPI programs: the example
# through the CMake component and through pkg-config, and the C and the
# Fortran test programs, under mpirun on 2 and 4 processes.
find_program(MPICC mpicc)
find_program(MPIF90 mpif90)
find_program(MPIRUN mpirun)
if(EXISTS ${lib}/librvn_cdft.so.1 AND MPICC AND MPIF90 AND MPIRUN)
  foreach(f ${lib}/librvn_cdft.so ${lib}/pkgconfig/rvn_quarn_ilp64_cdft.pc ${prefix}/include/rvn_quarn/rvn_cdft.fi)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
  function(mpi_run what pass np exe)
    run("${what}" ${MPIRUN} --allow-run-as-root --oversubscribe -np ${np} ${exe})
    if(NOT last_output MATCHES "${pass}" OR last_output MATCHES "MISMATCH|WRONG")
      message(FATAL_ERROR "${what}: ${last_output}")
    endif()
    message(STATUS "${what}: ok")
  endfunction()
  set(dir ${WORK}/installed_cmake_cdft)
  run("configure installed_cmake_cdft" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -DRVN_MODE=cmake -DRVN_CDFT=ON
      -DRVN_README_CMAKE=${WORK}/readme_cmake.cmake -DRVN_README_CDFT=${WORK}/readme_cdft.cmake
      -DCMAKE_PREFIX_PATH=${prefix})
  run("build installed_cmake_cdft" ${CMAKE_COMMAND} --build ${dir})
  mpi_run("cdft example, CMake component, 2 processes" "^ok\n" 2 ${dir}/cdft_example)
  set(ENV{PKG_CONFIG_PATH} ${lib}/pkgconfig)
  readme_lines(readme_mpicc_line ${SOURCE}/examples/cluster/cdft_example.c ${prefix} "${readme_mpicc}")
  mpi_run("cdft example, the README's mpicc line, 2 processes" "^ok\n" 2 ${last_exe})
  run("pkg-config cdft" pkg-config --cflags --libs rvn_quarn_ilp64_cdft)
  string(STRIP "${last_output}" cdft_flags)
  separate_arguments(cdft_flags)
  run("mpicc C program" ${MPICC} -std=c11 ${SOURCE}/tests/dft_cluster/cluster_client.c -o ${WORK}/cluster_c
      ${cdft_flags} -Wl,-rpath,${lib} -lm)
  run("mpif90 Fortran program" ${MPIF90} -fallow-argument-mismatch -w ${SOURCE}/tests/dft_cluster/cluster_client.f90
      -o ${WORK}/cluster_f ${cdft_flags} -Wl,-rpath,${lib})
  foreach(np 2 4)
    mpi_run("C program, ${np} processes" "distributed transforms agree" ${np} ${WORK}/cluster_c)
    mpi_run("Fortran program, ${np} processes" "distributed transforms agree" ${np} ${WORK}/cluster_f)
  endforeach()
endif()

# 3. The build tree. The README's pkg-config line with a prefix that holds
# nothing: the program runs by the run paths the uninstalled file gives.
consumer(build_tree_cmake cmake -DCMAKE_PREFIX_PATH=${BUILD})
set(ENV{PKG_CONFIG_PATH} ${BUILD})
consumer(build_tree_pkgconfig pkgconfig)
readme_lines(build_tree_readme_pkgconfig_line ${consumer}/main.c ${WORK}/no-prefix "export PKG_CONFIG_PATH=${BUILD}"
             "${readme_pkgconfig_cc}")
run_program("the README's pkg-config line against the build tree" ${last_exe})

# 4. add_subdirectory: the consumer builds its own program alone, which
#    brings what the layer opens at run time (the kernel libraries), and
#    runs it; then everything, the cluster DFT library among it where MPI
#    is installed, inside the other project's source and build folders.
set(dir ${WORK}/subdir)
run("configure subdir" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -DRVN_MODE=subdir -DRVN_SOURCE=${SOURCE})
run("build subdir program" ${CMAKE_COMMAND} --build ${dir} --target prog --parallel 4)
run_program("add_subdirectory, the program alone" ${dir}/prog)
run("build subdir, all targets" ${CMAKE_COMMAND} --build ${dir} --parallel 4)
if(MPICC AND NOT EXISTS ${dir}/rvn_quarn_ilp64/standin/cdft/librvn_cdft.so.1)
  message(FATAL_ERROR "add_subdirectory with MPI built no cluster DFT library under ${dir}/rvn_quarn_ilp64")
endif()
message(STATUS "add_subdirectory: all targets built")
