# The layers of the code, lowest first. A source file may include headers of its own layer and
# of the layers below it, never of a layer above: the text helpers know nothing of drawing,
# the drawing kit nothing of maps, the map graph nothing of scenarios, and only the widgets
# and the editor know Qt Widgets. A folder belongs to the layer of its longest listed prefix.
#
# Run as a script:  cmake -DROOT=<checkout> -P cmake/CheckLayers.cmake
# It prints every upward include as "file:line: includes header (layer a above layer b)" and
# fails when there is one. The build runs it whenever a source file changes.
set(BRASK_LAYERS
  "text:model/text"
  "sprite:sprite"
  "map graph:map"
  "model:model"
  "map view:map/view"
  "widgets:sprite/widgets,map/widgets"
  "net:net"
  "editor:editor"
  "tools:tools")

# Sets out_rank and out_name to the layer of a path relative to the checkout (rank -1 when the
# path lies in no layer, as tests, benchmarks and fuzzers do).
function(brask_layer_of path out_rank out_name)
  set(best_rank -1)
  set(best_name "")
  set(best_length 0)
  set(rank 0)
  foreach(entry IN LISTS BRASK_LAYERS)
    # An entry is "name:folder,folder".
    string(FIND "${entry}" ":" colon)
    string(SUBSTRING "${entry}" 0 ${colon} name)
    math(EXPR start "${colon} + 1")
    string(SUBSTRING "${entry}" ${start} -1 folders)
    string(REPLACE "," ";" folders "${folders}")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}" length)
      string(FIND "${path}" "${folder}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best_rank ${rank})
        set(best_name "${name}")
        set(best_length ${length})
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out_rank} ${best_rank} PARENT_SCOPE)
  set(${out_name} "${best_name}" PARENT_SCOPE)
endfunction()

function(brask_check_layers root)
  set(problems "")
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  foreach(source IN LISTS sources)
    brask_layer_of("${source}" rank name)
    if(rank LESS 0)
      continue()
    endif()
    # One list item per line: the characters that CMake lists treat specially go first.
    file(READ "${root}/${source}" content)
    string(REGEX REPLACE "[][;\\]" " " content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        brask_layer_of("${header}" header_rank header_name)
        if(header_rank GREATER rank)
          list(APPEND problems
            "${source}:${number}: includes ${header} (layer ${header_name} above layer ${name})")
        endif()
      endif()
    endforeach()
  endforeach()
  if(problems)
    foreach(problem IN LISTS problems)
      message("${problem}")
    endforeach()
    list(LENGTH problems count)
    message(FATAL_ERROR "${count} include(s) reach a higher layer")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND ROOT)
  brask_check_layers("${ROOT}")
endif()
