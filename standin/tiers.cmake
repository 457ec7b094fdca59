# The processor tiers the kernel libraries are built for, and the options
# every source of a tier is compiled with: the vector math's kernels
# (standin/vml), the random streams, statistics and data fitting that
# run at the same tiers (standin/vsl), and the core's kernels of tiers 7
# and 9 (standin/core/kernels, with the tier's RVN_VML_ISA_ options).
set(RVN_VML_TIERS 3 4 5 6 7 9)
# Each tier is compiled for its instruction set. Tier 7 is AVX2 with the
# fused multiply-add every AVX2 processor has (one without FMA takes tier
# 6). Contraction into fused multiply-adds stays off, so that each result
# depends only on the code: the lane forms fuse where they say so, from
# tier 7 on. Straight-line vectorization fuses complex products even then
# where the instruction set has fused operations: tiers 7 and 9 build
# without it, so that the element kernels' products round as the vector
# kernels' do.
set(RVN_VML_ISA_3 -mssse3)
set(RVN_VML_ISA_4 -msse4.1)
set(RVN_VML_ISA_5 -msse4.2 -mpopcnt)
set(RVN_VML_ISA_6 -mavx)
set(RVN_VML_ISA_7 -mavx2 -mfma -mbmi2 -fno-tree-slp-vectorize)
set(RVN_VML_ISA_9 -mavx512f -mavx512dq -mavx512vl -mavx512bw -mavx2 -mbmi2 -fno-tree-slp-vectorize)

# The options of a target built for one tier: the tier's number and
# instruction set, the stand-ins' include root and the kernels' headers,
# and hidden visibility (the
# libraries are loaded with global binding and export nothing but their
# entries).
function(rvn_kernel_tier_options target tier)
  target_compile_definitions(${target} PRIVATE RVN_VML_TIER=${tier})
  rvn_standin_include_root(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/include ${RVN_VML_PUBLISHED}
                                               ${PROJECT_SOURCE_DIR}/standin/vml)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra
                                           -Wno-unused-parameter ${RVN_VML_ISA_${tier}} -ffp-contract=off)
  # The tables' definitions (vml/kernel_tables/*.inc) name their records by
  # #line relative to the source tree; the debug information leads there.
  target_compile_options(${target} PRIVATE -fdebug-prefix-map=vml=${PROJECT_SOURCE_DIR}/vml)
endfunction()
