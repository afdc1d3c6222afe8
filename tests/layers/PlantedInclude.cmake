# The layer check passes on a copy of the source folders and fails, naming the file and the
# line, once a header of a higher layer is included from a lower one.
#   cmake -DSOURCE=<checkout> -DWORK=<scratch folder> -P PlantedInclude.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(folder model map sprite net editor tools)
  if(EXISTS "${SOURCE}/${folder}")
    file(COPY "${SOURCE}/${folder}" DESTINATION "${WORK}")
  endif()
endforeach()

function(run_check out_result out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -P "${SOURCE}/cmake/CheckLayers.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The check fails on the tree as it is:\n${output}")
endif()

# A drawing-kit header that reaches up into the map view.
file(WRITE "${WORK}/sprite/Planted.h" "#pragma once\n\n#include \"sprite/Sprite.h\"\n#include \"map/view/ZoneSpriteSurface.h\"\n")
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "A planted upward include passed the check")
endif()
string(FIND "${output}" "sprite/Planted.h:4: includes map/view/ZoneSpriteSurface.h" at)
if(at LESS 0)
  message(FATAL_ERROR "The check's message does not name the planted line:\n${output}")
endif()
string(FIND "${output}" "sprite/Planted.h:3" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "The check blames an include of the file's own layer:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK}")
