# Packaging: versioned library files, install rules, the pkg-config file
# and the CMake package, for the install tree and for the build tree.
#
#   <prefix>/lib/librvn_quarn_ilp64.so.<abi>     the layer (needs only libc)
#   <prefix>/lib/librvn_core.so.<abi>            the core stand-in
#   <prefix>/lib/librvn_vml_t<tier>.so           the kernel libraries, found
#                                                by the layer beside itself
#   <prefix>/lib/librvn_cdft.so.<abi>            the cluster DFT library (when
#                                                built: Open MPI present)
#   <prefix>/lib/librvn_quarn_ilp64.so           link-time script: the layer
#                                                and the core
#   <prefix>/include/rvn_quarn/                  the public headers
#   <prefix>/lib/pkgconfig/rvn_quarn_ilp64.pc
#   <prefix>/lib/pkgconfig/rvn_quarn_ilp64_cdft.pc  the cluster DFT for MPI programs
#   <prefix>/lib/cmake/rvn_quarn_ilp64/          find_package(... CONFIG)
#   <prefix>/share/doc/rvn_quarn_ilp64/          the routine index, README.md, LICENSE,
#                                                the notes under docs/
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(RVN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/rvn_quarn)

# The routine index, from the same export lists and tables as the export
# map, the expanded public headers and the tables in docs/, written and
# checked by the generator's python3 (RVN_PYTHON3).
set(RVN_ROUTINE_NAMES ${PROJECT_BINARY_DIR}/doc/routine_names.tsv)
set(RVN_ROUTINE_INDEX ${PROJECT_BINARY_DIR}/doc/routines.md)
# The list is rewritten only when its text changes; a stamp records the
# run, and a depfile the files the export lists read.
set(_stamp ${PROJECT_BINARY_DIR}/stamps/routine_names.tsv.stamp)
add_custom_command(
  OUTPUT ${_stamp}
  BYPRODUCTS ${RVN_ROUTINE_NAMES}
  COMMAND ${CMAKE_COMMAND} -DCC=${CMAKE_C_COMPILER} -DINCLUDE=${PROJECT_SOURCE_DIR}/include
          -DPUBLISHED=${RVN_VML_PUBLISHED} -DROOT=${PROJECT_SOURCE_DIR} -DGEN=${RVN_GEN_DIR} -DINPUTS="${RVN_EXPORT_INPUTS}"
          -DOUT=${RVN_ROUTINE_NAMES} -DDEPFILE=${_stamp}.d -DTARGET=${_stamp}
          -P ${PROJECT_SOURCE_DIR}/tools/make_routine_names.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
  DEPENDS ${RVN_EXPORT_INPUTS} ${PROJECT_SOURCE_DIR}/tools/make_routine_names.cmake
  DEPFILE ${_stamp}.d
  COMMENT "Listing the exported names")
add_custom_command(
  OUTPUT ${RVN_ROUTINE_INDEX}
  COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/make_routine_index.py ${RVN_ROUTINE_NAMES}
          ${PROJECT_BINARY_DIR}/include ${PROJECT_SOURCE_DIR}/docs/routine_purposes.tsv
          ${PROJECT_SOURCE_DIR}/docs/routine_status.tsv ${RVN_GEN_DIR}/lapack/core.def
          ${RVN_ROUTINE_INDEX}
  DEPENDS ${_stamp} rvn_public_headers ${RVN_HEADER_STEPS} ${PROJECT_SOURCE_DIR}/tools/make_routine_index.py
          ${PROJECT_SOURCE_DIR}/docs/routine_purposes.tsv ${PROJECT_SOURCE_DIR}/docs/routine_status.tsv
          ${RVN_GEN_DIR}/lapack/core.def
  COMMENT "Writing the routine index")
add_custom_target(rvn_routine_index ALL DEPENDS ${RVN_ROUTINE_INDEX})
if(RVN_BUILD_TESTING)
  # The README's table of what does not compute against the index.
  add_test(NAME docs.readme_status
    COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check_readme_status.py
            ${PROJECT_SOURCE_DIR}/README.md ${RVN_ROUTINE_INDEX})
  # Every name a C program calls has a row, and every row's purpose fits
  # its own prototype.
  add_test(NAME docs.routine_index
    COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check_routine_index.py
            ${RVN_ROUTINE_INDEX} ${PROJECT_BINARY_DIR}/include)
endif()
set(RVN_PACKAGE_DIR ${PROJECT_BINARY_DIR}/package)

# The shared libraries of the project: the layer and every one the
# stand-in directories build.
set(RVN_SHARED_LIBRARIES rvn_quarn_ilp64 ${RVN_STANDIN_SHARED_LIBRARIES})
# The SONAME's number is the ABI's (the exported names and their
# arguments), apart from the release number the files carry.
set(RVN_SOVERSION 1)
set_target_properties(${RVN_SHARED_LIBRARIES} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${RVN_SOVERSION})

# The layer names only the system library; a program needs the core beside
# it. The installed link name is therefore a linker script that links both,
# so that -lrvn_quarn_ilp64 alone links a program.
set(RVN_LINK_SCRIPT ${RVN_PACKAGE_DIR}/librvn_quarn_ilp64.so)
file(WRITE ${RVN_LINK_SCRIPT}.tmp
  "/* Link-time name of the layer: the layer and the computational core it binds to. */\n"
  "INPUT(librvn_quarn_ilp64.so.${RVN_SOVERSION} librvn_core.so.${RVN_SOVERSION})\n")
file(COPY_FILE ${RVN_LINK_SCRIPT}.tmp ${RVN_LINK_SCRIPT} ONLY_IF_DIFFERENT)
file(REMOVE ${RVN_LINK_SCRIPT}.tmp)

install(TARGETS rvn_quarn_ilp64 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(FILES ${RVN_LINK_SCRIPT} DESTINATION ${CMAKE_INSTALL_LIBDIR})
list(REMOVE_ITEM RVN_SHARED_LIBRARIES rvn_quarn_ilp64)
# The kernel libraries are opened by their link names, so those go too.
install(TARGETS ${RVN_SHARED_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Public headers: build/include as the build writes it (the expanded
# headers, the others copied, the type headers under rvn/).
foreach(h ${RVN_BUILT_HEADERS})
  file(RELATIVE_PATH _rel ${PROJECT_BINARY_DIR}/include ${h})
  get_filename_component(_dir ${_rel} DIRECTORY)
  install(FILES ${h} DESTINATION ${RVN_INSTALL_INCLUDEDIR}/${_dir})
endforeach()
# The routine index, the README and the licence.
if(RVN_ROUTINE_INDEX)
  install(FILES ${RVN_ROUTINE_INDEX} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# The installed README's links hold: the index it names in the build tree
# is the one beside it, and the notes it names go under docs/.
file(READ ${PROJECT_SOURCE_DIR}/README.md _readme)
string(REPLACE "](build/doc/routines.md)" "](routines.md)" _readme "${_readme}")
file(WRITE ${RVN_PACKAGE_DIR}/README.md.tmp "${_readme}")
file(COPY_FILE ${RVN_PACKAGE_DIR}/README.md.tmp ${RVN_PACKAGE_DIR}/README.md ONLY_IF_DIFFERENT)
file(REMOVE ${RVN_PACKAGE_DIR}/README.md.tmp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
install(FILES ${RVN_PACKAGE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The notes of docs/ that go with it; their links to each other hold in the
# installed copies too (docs.links).
set(RVN_INSTALLED_NOTES design.md records.md routine-records.md vector-kernels.md standins.md tests.md benchmarks.md
  benchmarks-history.md)
list(TRANSFORM RVN_INSTALLED_NOTES PREPEND ${PROJECT_SOURCE_DIR}/docs/ OUTPUT_VARIABLE _notes)
install(FILES ${_notes} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
if(RVN_BUILD_TESTING)
  # Every relative link of the README and the notes reaches its file and
  # heading.
  add_test(NAME docs.links
    COMMAND ${RVN_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/check_doc_links.py ${PROJECT_SOURCE_DIR}
            ${PROJECT_BINARY_DIR} ${RVN_INSTALLED_NOTES})
endif()

# pkg-config: the install tree's file, and the build tree's as
# rvn_quarn_ilp64-uninstalled.pc (which pkg-config prefers when both are
# on its path).
set(RVN_PC_LIBS "-L\${libdir} -lrvn_quarn_ilp64 -lrvn_core")
file(RELATIVE_PATH _pc_to_prefix ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" _pc_to_prefix "${_pc_to_prefix}")
set(RVN_PC_PREFIX "\${pcfiledir}/${_pc_to_prefix}")
set(RVN_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
set(RVN_PC_CFLAGS "-I\${includedir}")
set(RVN_PC_INCLUDEDIR "\${prefix}/${RVN_INSTALL_INCLUDEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/rvn_quarn_ilp64.pc.in ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64.pc @ONLY)
set(RVN_PC_PREFIX "${PROJECT_BINARY_DIR}")
set(RVN_PC_LIBDIR "${PROJECT_BINARY_DIR}")
set(RVN_PC_INCLUDEDIR "${PROJECT_BINARY_DIR}/include")
# A program linked against the build tree runs from it: the layer's and
# the core's folders are on its run path.
set(RVN_PC_LIBS "-L\${libdir} -L$<TARGET_FILE_DIR:rvn_core> -Wl,-rpath,\${libdir} -Wl,-rpath,$<TARGET_FILE_DIR:rvn_core>")
string(APPEND RVN_PC_LIBS " -lrvn_quarn_ilp64 -lrvn_core")
set(RVN_PC_CFLAGS "-I\${includedir}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/rvn_quarn_ilp64.pc.in ${RVN_PACKAGE_DIR}/uninstalled.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/rvn_quarn_ilp64-uninstalled.pc INPUT ${RVN_PACKAGE_DIR}/uninstalled.pc.in)
install(FILES ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The cluster DFT library: a program calls none of its names (it stores
# its functions in the layer's pointer variables when loaded), so it is
# linked even where the linker drops unreferenced libraries.
if(TARGET rvn_cdft)
  set(_cdft_link "-Wl,--push-state,--no-as-needed -lrvn_cdft -Wl,--pop-state")
  set(RVN_PC_PREFIX "\${pcfiledir}/${_pc_to_prefix}")
  set(RVN_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(RVN_PC_INCLUDEDIR "\${prefix}/${RVN_INSTALL_INCLUDEDIR}")
  set(RVN_PC_CDFT_LIBS "-L\${libdir} ${_cdft_link}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/rvn_quarn_ilp64_cdft.pc.in ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64_cdft.pc @ONLY)
  install(FILES ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64_cdft.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  set(RVN_PC_PREFIX "${PROJECT_BINARY_DIR}")
  set(RVN_PC_LIBDIR "$<TARGET_FILE_DIR:rvn_cdft>")
  set(RVN_PC_INCLUDEDIR "${PROJECT_BINARY_DIR}/include")
  set(RVN_PC_CDFT_LIBS "-L\${libdir} -Wl,-rpath,\${libdir} ${_cdft_link}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/rvn_quarn_ilp64_cdft.pc.in ${RVN_PACKAGE_DIR}/cdft-uninstalled.pc.in @ONLY)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/rvn_quarn_ilp64_cdft-uninstalled.pc INPUT ${RVN_PACKAGE_DIR}/cdft-uninstalled.pc.in)
endif()

# CMake package: imported targets rvn_quarn_ilp64::rvn_quarn_ilp64 (the
# layer, the public headers and the core), rvn_quarn_ilp64::rvn_core and,
# as the component cdft, rvn_quarn_ilp64::rvn_cdft.
set(RVN_CMAKE_INSTALLDIR ${CMAKE_INSTALL_LIBDIR}/cmake/rvn_quarn_ilp64)
file(RELATIVE_PATH RVN_CMAKE_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${RVN_CMAKE_INSTALLDIR} ${CMAKE_INSTALL_PREFIX})
set(RVN_CFG_PREFIX "\${CMAKE_CURRENT_LIST_DIR}/${RVN_CMAKE_TO_PREFIX}")
set(RVN_CFG_LAYER "\${_rvn_prefix}/${CMAKE_INSTALL_LIBDIR}/librvn_quarn_ilp64.so.${PROJECT_VERSION}")
set(RVN_CFG_CORE "\${_rvn_prefix}/${CMAKE_INSTALL_LIBDIR}/librvn_core.so.${PROJECT_VERSION}")
set(RVN_CFG_INCLUDE "\${_rvn_prefix}/${RVN_INSTALL_INCLUDEDIR}")
set(RVN_CFG_CDFT "")
if(TARGET rvn_cdft)
  set(RVN_CFG_CDFT "\${_rvn_prefix}/${CMAKE_INSTALL_LIBDIR}/librvn_cdft.so.${PROJECT_VERSION}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/config.cmake.in ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64Config.cmake @ONLY)
set(RVN_CFG_PREFIX "${PROJECT_BINARY_DIR}")
set(RVN_CFG_LAYER "$<TARGET_FILE:rvn_quarn_ilp64>")
set(RVN_CFG_CORE "$<TARGET_FILE:rvn_core>")
set(RVN_CFG_INCLUDE "${PROJECT_BINARY_DIR}/include")
if(TARGET rvn_cdft)
  set(RVN_CFG_CDFT "$<TARGET_FILE:rvn_cdft>")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/config.cmake.in ${RVN_PACKAGE_DIR}/build-config.cmake.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/rvn_quarn_ilp64Config.cmake INPUT ${RVN_PACKAGE_DIR}/build-config.cmake.in)
write_basic_package_version_file(${RVN_PACKAGE_DIR}/rvn_quarn_ilp64ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
file(COPY ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64ConfigVersion.cmake DESTINATION ${PROJECT_BINARY_DIR})
install(FILES ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64Config.cmake ${RVN_PACKAGE_DIR}/rvn_quarn_ilp64ConfigVersion.cmake
        DESTINATION ${RVN_CMAKE_INSTALLDIR})

# A project that adds this one with add_subdirectory links the same name.
add_library(rvn_quarn_ilp64_client INTERFACE)
target_include_directories(rvn_quarn_ilp64_client INTERFACE ${RVN_USER_INCLUDE_DIRS})
target_link_libraries(rvn_quarn_ilp64_client INTERFACE rvn_quarn_ilp64 rvn_core)
add_dependencies(rvn_quarn_ilp64_client rvn_public_headers)
# What the layer opens at run time is built with it: a project that builds
# only its own program still gets the kernel libraries beside the layer
# (and the cluster DFT library, which its component links).
add_dependencies(rvn_quarn_ilp64_client ${RVN_STANDIN_SHARED_LIBRARIES})
add_library(rvn_quarn_ilp64::rvn_quarn_ilp64 ALIAS rvn_quarn_ilp64_client)
add_library(rvn_quarn_ilp64::rvn_core ALIAS rvn_core)
if(TARGET rvn_cdft)
  add_library(rvn_cdft_client INTERFACE)
  target_link_libraries(rvn_cdft_client INTERFACE rvn_quarn_ilp64_client
    "-Wl,--push-state,--no-as-needed" rvn_cdft "-Wl,--pop-state")
  add_library(rvn_quarn_ilp64::rvn_cdft ALIAS rvn_cdft_client)
endif()

# A project outside this one takes the library every way a user does
# (packaging/check_consumer.cmake): a test of the top-level build.
if(RVN_BUILD_TESTING AND PROJECT_IS_TOP_LEVEL)
  add_test(NAME packaging.consumer
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DWORK=${PROJECT_BINARY_DIR}/packaging-check -DCC=${CMAKE_C_COMPILER}
            -P ${PROJECT_SOURCE_DIR}/packaging/check_consumer.cmake)
  # It installs the whole build and builds programs of its own, and the
  # library once more inside another project: started first, on four
  # processors of its own, beside the rest of the suite.
  set_tests_properties(packaging.consumer PROPERTIES LABELS no-sanitize TIMEOUT 1800 COST 100000 PROCESSORS 4)
endif()
