# One ctest test per test suite of a GoogleTest program, found when ctest
# starts (like gtest_discover_tests' PRE_TEST mode). A suite runs in one
# process, so its cases share what the program builds once (generated worlds,
# loaded databases), and the start-up cost of a sanitized program is paid once
# per suite instead of once per case. KORVANE_TEST_WORLDS, when set, is the
# folder of the worlds made once per run (see ListTestSuites.cmake).
set(KORVANE_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(korvane_add_test_suites target working_directory)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(NOT EXISTS \"${list_file}\" OR \"$<TARGET_FILE:${target}>\" IS_NEWER_THAN \"${list_file}\"
   OR \"${KORVANE_TEST_SUITES_SCRIPT}\" IS_NEWER_THAN \"${list_file}\"
   OR \"${include_file}\" IS_NEWER_THAN \"${list_file}\")
  set(KORVANE_TEST_PROGRAM \"$<TARGET_FILE:${target}>\")
  set(KORVANE_TEST_WORLDS \"${KORVANE_TEST_WORLDS}\")
  set(KORVANE_TEST_LIST_FILE \"${list_file}\")
  set(KORVANE_TEST_WORKING_DIRECTORY \"${working_directory}\")
  include(\"${KORVANE_TEST_SUITES_SCRIPT}\")
endif()
include(\"${list_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
