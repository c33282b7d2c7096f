# Writes KORVANE_TEST_LIST_FILE: an add_test per suite that
# KORVANE_TEST_PROGRAM lists. A program that cannot list its tests becomes one
# test that runs it whole, so its failure is reported, never hidden.
# A suite with cases named after a world size ("Case/tiny", "Case/default",
# "Case/large", "Case/islands") needs the fixture TestWorld.<size> of each
# such size and reads those worlds from KORVANE_TEST_WORLDS instead of
# generating them itself.
execute_process(COMMAND "${KORVANE_TEST_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${KORVANE_TEST_WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
get_filename_component(program_name "${KORVANE_TEST_PROGRAM}" NAME)
set(content "")
if(NOT result EQUAL 0)
  string(APPEND content "add_test([=[${program_name}]=] \"${KORVANE_TEST_PROGRAM}\")\n")
else()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Suite lines start at the margin and end their first word with a dot;
    # case lines are indented.
    if(line MATCHES "^([^ \t#]+)\\.([ \t].*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(sizes_${suite} "")
    elseif(suite AND line MATCHES "^[ \t]+[^ \t#]*/(tiny|default|large|islands)([ \t].*)?$")
      list(APPEND sizes_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    string(APPEND content
      "add_test([=[${suite}]=] \"${KORVANE_TEST_PROGRAM}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY \"${KORVANE_TEST_WORKING_DIRECTORY}\")\n")
    if(KORVANE_TEST_WORLDS AND sizes_${suite})
      list(REMOVE_DUPLICATES sizes_${suite})
      list(TRANSFORM sizes_${suite} PREPEND "TestWorld.")
      string(APPEND content
        "set_tests_properties([=[${suite}]=] PROPERTIES FIXTURES_REQUIRED [=[${sizes_${suite}}]=]"
        " ENVIRONMENT [=[KORVANE_TEST_WORLDS=${KORVANE_TEST_WORLDS}]=])\n")
      # The large world's suites are the longest: they start as soon as
      # their world is ready.
      list(FIND sizes_${suite} "TestWorld.large" large)
      if(NOT large EQUAL -1)
        string(APPEND content "set_tests_properties([=[${suite}]=] PROPERTIES COST 1000)\n")
      endif()
    endif()
  endforeach()
endif()
file(WRITE "${KORVANE_TEST_LIST_FILE}" "${content}")
