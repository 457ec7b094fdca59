# Argument checks of the reference test drivers (run with cmake -P).

# Fails unless each named variable is given and not empty.
function(require_arguments)
  get_filename_component(script "${CMAKE_SCRIPT_MODE_FILE}" NAME)
  foreach(v ${ARGN})
    if(NOT DEFINED ${v} OR "${${v}}" STREQUAL "")
      message(FATAL_ERROR "${script}: ${v} not given")
    endif()
  endforeach()
endfunction()

# Fails unless each file exists; <source> says where the files come from.
function(require_files source)
  _require_existing("" " (${source})" ${ARGN})
endfunction()

# Fails unless each library of the colon-separated list exists.
function(require_preloads preload)
  string(REPLACE ":" ";" libs "${preload}")
  _require_existing("preload library " "" ${libs})
endfunction()

# Fails at the first file that does not exist: "<before><file> not found<after>".
function(_require_existing before after)
  foreach(f ${ARGN})
    if(NOT EXISTS "${f}")
      message(FATAL_ERROR "${before}${f} not found${after}")
    endif()
  endforeach()
endfunction()
