# Unity builds: a library's sources are compiled a batch at a time as one
# translation unit, so the headers they share are parsed once per batch
# instead of once per file. Most of a file's compile time goes to its headers.
#
# The batch files are written here rather than by CMake, whose batches name
# their sources by absolute path: a batch then differs in every clone and the
# compiler cache, which makes paths under the source tree relative, never
# finds it again. Ours include each source by its path from the target's
# folder.
#
# A source's batch is chosen from its folder and a hash of its name, not from
# its place in the list: a new file joins one batch and leaves the others as
# they were, so the compiler cache keeps them, and names of the new file that
# clash with a batch mate's file-local names show in that one batch. A folder
# is split into about one batch per KORVANE_UNITY_BATCH_SIZE sources.
option(KORVANE_UNITY "Compile the libraries as unity builds" ON)
set(KORVANE_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per unity translation unit")

# The batch of one source (a path from the target's folder): its folder and a
# bucket of the folder's batches.
function(korvane_unity_group relative folder_batches out)
  get_filename_component(folder "${relative}" DIRECTORY)
  string(MAKE_C_IDENTIFIER "${folder}" group)
  string(MD5 digest "${relative}")
  string(SUBSTRING "${digest}" 0 6 prefix)
  math(EXPR bucket "0x${prefix} % ${folder_batches}")
  set(${out} "${group}_${bucket}" PARENT_SCOPE)
endfunction()

# The target's C++ sources under its folder and without flags of their own,
# as paths from the folder.
function(korvane_unity_sources target out)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(relatives "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH relative "${source_dir}" "${absolute}")
    if(relative MATCHES "^\\.\\./")
      continue()
    endif()
    # A source with flags of its own is compiled alone.
    set(own_flags "")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value "${absolute}" TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own_flags "${property}")
      endif()
    endforeach()
    if(NOT own_flags)
      list(APPEND relatives "${relative}")
    endif()
  endforeach()
  set(${out} "${relatives}" PARENT_SCOPE)
endfunction()

# Compiles each target named as unity batches, when KORVANE_UNITY is on.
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
    get_target_property(binary_dir ${target} BINARY_DIR)
    korvane_unity_sources(${target} relatives)

    # Sources per folder, for the folder's number of batches.
    foreach(relative IN LISTS relatives)
      get_filename_component(folder "${relative}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "_${folder}" key)
      if(NOT DEFINED count${key})
        set(count${key} 0)
      endif()
      math(EXPR count${key} "${count${key}} + 1")
    endforeach()

    set(groups "")
    foreach(relative IN LISTS relatives)
      get_filename_component(folder "${relative}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "_${folder}" key)
      math(EXPR batches "(${count${key}} + ${KORVANE_UNITY_BATCH_SIZE} - 1) / ${KORVANE_UNITY_BATCH_SIZE}")
      korvane_unity_group("${relative}" ${batches} group)
      list(APPEND groups "${group}")
      string(APPEND content_${group} "#include \"${relative}\"\n")
      set_source_files_properties("${source_dir}/${relative}" TARGET_DIRECTORY ${target}
                                  PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    list(REMOVE_DUPLICATES groups)
    list(SORT groups)
    foreach(group IN LISTS groups)
      set(batch "${binary_dir}/unity/${target}/${group}.cpp")
      # Written only when it changes, so a new configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${batch}" CONTENT "// Generated: one unity batch of ${target}.\n${content_${group}}")
      target_sources(${target} PRIVATE "${batch}")
    endforeach()
    target_include_directories(${target} PRIVATE "${source_dir}")
    # Each target starts its own counts.
    foreach(relative IN LISTS relatives)
      get_filename_component(folder "${relative}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "_${folder}" key)
      unset(count${key})
    endforeach()
    foreach(group IN LISTS groups)
      unset(content_${group})
    endforeach()
  endforeach()
endfunction()
