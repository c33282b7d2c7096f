# Unity builds: a library's sources are compiled a batch at a time as one
# translation unit, so the headers they share are parsed once per batch
# instead of once per file. Most of a file's compile time goes to its headers.
#
# A source's batch is chosen from its folder and a hash of its name, not from
# its place in the list: a new file joins one batch and leaves the others as
# they were, so the compiler cache keeps them, and names of the new file that
# clash with a batch mate's file-local names show in that one batch. A folder
# is split into about one batch per KORVANE_UNITY_BATCH_SIZE sources.
option(KORVANE_UNITY "Compile the libraries as unity builds" ON)
set(KORVANE_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity translation unit")

# The batch of one source: its folder and a bucket of the folder's batches.
function(korvane_unity_group source_dir source folder_batches out)
  file(RELATIVE_PATH relative "${source_dir}" "${source}")
  get_filename_component(folder "${relative}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "${folder}" group)
  string(MD5 digest "${relative}")
  string(SUBSTRING "${digest}" 0 6 prefix)
  math(EXPR bucket "0x${prefix} % ${folder_batches}")
  set(${out} "${group}_${bucket}" PARENT_SCOPE)
endfunction()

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
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(compiled "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.cpp$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE absolute)
        list(APPEND compiled "${absolute}")
      endif()
    endforeach()
    # Sources per folder, for the folder's number of batches.
    foreach(source IN LISTS compiled)
      get_filename_component(folder "${source}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      if(NOT DEFINED count_${target}_${key})
        set(count_${target}_${key} 0)
      endif()
      math(EXPR count_${target}_${key} "${count_${target}_${key}} + 1")
    endforeach()
    foreach(source IN LISTS compiled)
      get_filename_component(folder "${source}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      math(EXPR batches "(${count_${target}_${key}} + ${KORVANE_UNITY_BATCH_SIZE} - 1) / ${KORVANE_UNITY_BATCH_SIZE}")
      korvane_unity_group("${source_dir}" "${source}" ${batches} group)
      set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
