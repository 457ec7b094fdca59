# The form headers' include list of standin/vml/sleef_kernel.hpp, between
# its marks "// form headers, in order: from here" and "... to here",
# against the order recorded below.
#   cmake -DHEADER=standin/vml/sleef_kernel.hpp -P form_include_order.cmake
set(recorded
  lanes_real.hpp lanes_erf.hpp lanes_erf_la.hpp lanes_arc.hpp lanes_magnitude.hpp lanes_real_entries.hpp
  lanes_circ.hpp lanes_frac.hpp lanes_trig.hpp lanes_erfinv.hpp lanes_expint.hpp lanes_hyp.hpp lanes_explog.hpp
  lanes_pow.hpp lanes_erf_la_float.hpp lanes_gamma.hpp lanes_rem.hpp)
file(STRINGS ${HEADER} lines)
set(inside FALSE)
set(found)
set(marks 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "// form headers, in order: from here")
    set(inside TRUE)
    math(EXPR marks "${marks} + 1")
  elseif(line STREQUAL "// form headers, in order: to here")
    set(inside FALSE)
    math(EXPR marks "${marks} + 1")
  elseif(inside AND line MATCHES "^#include \"([a-z_]+\\.hpp)\"$")
    list(APPEND found ${CMAKE_MATCH_1})
  elseif(inside AND NOT line STREQUAL "")
    message(FATAL_ERROR "${HEADER}: a line among the form headers that is no include of one: ${line}")
  endif()
endforeach()
if(NOT marks EQUAL 2)
  message(FATAL_ERROR "${HEADER}: the two marks around the form headers' list are not there (found ${marks})")
endif()
if(NOT found STREQUAL recorded)
  string(REPLACE ";" " " found_text "${found}")
  string(REPLACE ";" " " recorded_text "${recorded}")
  message(FATAL_ERROR
    "the form headers' order in sleef_kernel.hpp decides the kernels' inlining (under the reversed order 199 "
    "functions differ at tier 3, 136 at tier 6, 199 at tier 7 and 119 at tier 9; 32 benchmarks at tier 7 within "
    "0.990 to 1.067 of the recorded order's time; measured 30 Dec 2026): keep it, or measure the new order with "
    "tools/form_order_code.py (python3 tools/form_order_code.py order BUILD --order a.hpp,b.hpp,... --bench REGEX "
    "reports the functions whose code differs, per tier, and their times) and record it here.\n"
    "  recorded: ${recorded_text}\n  found:    ${found_text}")
endif()
