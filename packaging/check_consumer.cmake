# Takes the library into a project outside this one and runs a program,
# every way a user does it:
#   cmake -DBUILD=<build dir> -DSOURCE=<source dir> -DWORK=<scratch dir> -DCC=<compiler>
#         -P check_consumer.cmake
# 1. installs the build into <scratch>/prefix and checks what is there;
# 2. the installed package through find_package, through pkg-config, and
#    with a plain compiler line naming -lrvn_quarn_ilp64 alone;
# 3. the build tree's package and pkg-config file;
# 4. add_subdirectory of the source tree (configured, headers built).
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

function(consumer name mode)
  set(dir ${WORK}/${name})
  run("configure ${name}" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -DRVN_MODE=${mode} ${ARGN})
  run("build ${name}" ${CMAKE_COMMAND} --build ${dir})
  run_program("${name}" ${dir}/consumer)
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

# 2. The installed package, three ways.
consumer(installed_cmake cmake -DCMAKE_PREFIX_PATH=${prefix})
set(ENV{PKG_CONFIG_PATH} ${lib}/pkgconfig)
consumer(installed_pkgconfig pkgconfig)
run("pkg-config" pkg-config --cflags --libs rvn_quarn_ilp64)
string(STRIP "${last_output}" flags)
separate_arguments(flags)
run("cc with pkg-config flags" ${CC} ${consumer}/main.c -o ${WORK}/pkgconfig_line ${flags} -Wl,-rpath,${lib} -lm)
run_program("compiler line from pkg-config" ${WORK}/pkgconfig_line)
run("cc -lrvn_quarn_ilp64" ${CC} ${consumer}/main.c -o ${WORK}/plain_line -I${prefix}/include/rvn_quarn -L${lib}
    -lrvn_quarn_ilp64 -Wl,-rpath,${lib} -lm)
run_program("-lrvn_quarn_ilp64 alone" ${WORK}/plain_line)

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
      -DCMAKE_PREFIX_PATH=${prefix})
  run("build installed_cmake_cdft" ${CMAKE_COMMAND} --build ${dir})
  mpi_run("cdft example, CMake component, 2 processes" "^ok\n" 2 ${dir}/cdft_example)
  set(ENV{PKG_CONFIG_PATH} ${lib}/pkgconfig)
  run("pkg-config cdft" pkg-config --cflags --libs rvn_quarn_ilp64_cdft)
  string(STRIP "${last_output}" cdft_flags)
  separate_arguments(cdft_flags)
  run("mpicc example" ${MPICC} ${SOURCE}/examples/cluster/cdft_example.c -o ${WORK}/cdft_example ${cdft_flags}
      -Wl,-rpath,${lib} -lm)
  mpi_run("cdft example, pkg-config, 2 processes" "^ok\n" 2 ${WORK}/cdft_example)
  run("mpicc C program" ${MPICC} -std=c11 ${SOURCE}/tests/dft_cluster/cluster_client.c -o ${WORK}/cluster_c
      ${cdft_flags} -Wl,-rpath,${lib} -lm)
  run("mpif90 Fortran program" ${MPIF90} -fallow-argument-mismatch -w ${SOURCE}/tests/dft_cluster/cluster_client.f90
      -o ${WORK}/cluster_f ${cdft_flags} -Wl,-rpath,${lib})
  foreach(np 2 4)
    mpi_run("C program, ${np} processes" "distributed transforms agree" ${np} ${WORK}/cluster_c)
    mpi_run("Fortran program, ${np} processes" "distributed transforms agree" ${np} ${WORK}/cluster_f)
  endforeach()
endif()

# 3. The build tree.
consumer(build_tree_cmake cmake -DCMAKE_PREFIX_PATH=${BUILD})
set(ENV{PKG_CONFIG_PATH} ${BUILD})
consumer(build_tree_pkgconfig pkgconfig)

# 4. add_subdirectory: the library's part configures inside another
#    project and writes its headers and export map there.
set(dir ${WORK}/subdir)
run("configure subdir" ${CMAKE_COMMAND} -S ${consumer} -B ${dir} -DRVN_MODE=subdir -DRVN_SOURCE=${SOURCE})
run("build subdir headers" ${CMAKE_COMMAND} --build ${dir} --target rvn_public_headers rvn_export_map)
if(NOT EXISTS ${dir}/rvn_quarn_ilp64/include/cblas.h AND NOT EXISTS ${dir}/rvn_quarn_ilp64/include/rvn_blas.h)
  message(FATAL_ERROR "add_subdirectory wrote no headers under ${dir}/rvn_quarn_ilp64")
endif()
message(STATUS "add_subdirectory: configured, headers written")
