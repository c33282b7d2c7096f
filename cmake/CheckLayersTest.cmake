# The layer check against a small tree of its own: a clean tree passes, a
# simulation file may include a door of a showing room, and one that includes
# any other header of a showing room fails the check, which names the file,
# the line and the include. Run with -DCHECK_SCRIPT and -DWORK_DIR.

set(tree "${WORK_DIR}/layers")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/gamestate/clock.cpp" "#include \"gamestate/clock.h\"\n#include \"platform/log.h\"\n")
file(WRITE "${tree}/application/view.cpp" "#include \"gamestate/clock.h\"\n")

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DSIM_ROOMS=gamestate;map" "-DAPP_ROOMS=application;console"
                          "-DDOORS=console/console_door.h"
                          -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a clean tree failed the check:\n${output}")
endif()

# A door of a showing room, which the simulation links, may be included.
file(WRITE "${tree}/map/border.h" "#pragma once\n#include \"console/console_door.h\"\n")
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an include of a door failed the check:\n${output}")
endif()

file(WRITE "${tree}/map/province.h" "#pragma once\n\n  #  include <console/console.h>\n")
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "a simulation file that includes a showing room's header passed:\n${output}")
endif()
if(NOT output MATCHES "map/province\\.h:3: [^\n]*include <console/console\\.h>")
  message(FATAL_ERROR "the check does not name the file, line and include:\n${output}")
endif()
file(REMOVE_RECURSE "${tree}")
message("CheckLayersTest: passed")
