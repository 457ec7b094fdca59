# rvn_spy_program(<target> <source>...): a test program that takes the
# core's place for the entries it defines. It gets the shared row
# descriptions and spies, links the layer and the core, and exports its
# symbols so that the layer's lookups bind to its spies.
find_package(GTest REQUIRED)
include(GoogleTest)

function(rvn_spy_program target)
  add_executable(${target} ${ARGN}
    ${CMAKE_SOURCE_DIR}/tests/support/blas_rows.cpp ${CMAKE_SOURCE_DIR}/tests/support/blas_spies.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${target} PRIVATE rvn_quarn_ilp64 rvn_core GTest::gtest_main ${CMAKE_DL_LIBS})
endfunction()
