# The layers of the game: no file of a simulation room includes a header of a
# showing room. Run as a script:
#
#     cmake -DSOURCE_DIR=<source folder> -DSIM_ROOMS=<a;b> -DAPP_ROOMS=<c;d> [-DDOORS=<c/x.h;d/y.h>]
#           -P CheckLayers.cmake
#
# Prints every offending file with the line and the include, and fails when
# there is one. The headers named in DOORS belong to a showing room but are
# compiled with the simulation: including them is allowed.

cmake_policy(SET CMP0057 NEW)
foreach(variable SOURCE_DIR SIM_ROOMS APP_ROOMS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckLayers: ${variable} is not set")
  endif()
endforeach()

string(REPLACE ";" "|" showing "${APP_ROOMS}")
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<](${showing})/[^\">]*[\">]")
set(offences 0)
foreach(room IN LISTS SIM_ROOMS)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${room}/*.h" "${SOURCE_DIR}/${room}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${include_pattern}")
        string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
        if(included IN_LIST DOORS)
          continue()
        endif()
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
        string(STRIP "${line}" include)
        message("${relative}:${number}: the simulation includes a showing room's header: ${include}")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${offences} include(s) from the simulation into the showing rooms")
endif()
message("CheckLayers: the simulation includes no header of a showing room")
