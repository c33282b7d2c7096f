# Unity builds: a library's sources are compiled a batch at a time as one
# translation unit, so the headers they share are parsed once per batch
# instead of once per file. Most of a file's compile time goes to its headers.
option(KORVANE_UNITY "Compile the libraries as unity builds" ON)
set(KORVANE_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity translation unit")

# Turns on the unity build of each target named, when KORVANE_UNITY is on.
function(korvane_unity_build)
  if(NOT KORVANE_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH_SIZE})
  endforeach()
endfunction()
