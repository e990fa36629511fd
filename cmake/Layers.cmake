# The layers and the folders each may include, checked over the sources at configure time: a header
# on the include path compiles from any folder, so the direction is held here, beside the libraries'
# link lines. Also refuses an include cycle between headers.

# Folder -> what its files may include besides their own folder: folders (a prefix of the include)
# or single headers. Listed from the bottom up; a row names only folders of rows before it. A
# file takes the row of the longest folder that holds it; files in no row's folder are not checked.
set(SHELF_ENGINE_API "engine/math engine/core engine/tween engine/render engine/backend engine/physics engine/ui engine/audio engine/device")
set(SHELF_LAYERS
  "engine/math:"
  "engine/core: engine/math"
  "engine/tween: engine/math engine/core"
  "engine/render: engine/math engine/core"
  "engine/backend: engine/math engine/core"
  "engine/physics: engine/math engine/core engine/tween engine/render engine/backend"
  "engine/ui: engine/math engine/core engine/tween engine/render engine/backend engine/physics"
  "engine/audio: engine/math engine/core engine/tween engine/render engine/backend engine/physics engine/ui"
  "engine/device: engine/math engine/core engine/tween engine/render engine/backend engine/physics engine/ui"
  "engine/platform/sdl: ${SHELF_ENGINE_API}"
  "engine/platform/web: ${SHELF_ENGINE_API} engine/platform/sdl"
  "data: ${SHELF_ENGINE_API}"
  "rules: ${SHELF_ENGINE_API} data"
  "level/authoring: ${SHELF_ENGINE_API} data rules"
  "framework: ${SHELF_ENGINE_API} data"
  "board: ${SHELF_ENGINE_API} data rules framework"
  "presentation: ${SHELF_ENGINE_API} data rules framework board"
  "scenes: ${SHELF_ENGINE_API} data rules framework board presentation"
  "app/driver: ${SHELF_ENGINE_API} data rules framework board presentation scenes"
  "app: engine data rules framework board presentation scenes"
  "tools/level: ${SHELF_ENGINE_API} data rules level/authoring"
  # The tests of a layer that link its library alone, and the temporary folders they use.
  "tests/fixtures:"
  "tests/unit/data: ${SHELF_ENGINE_API} data tests/fixtures"
  "tests/unit/rules: ${SHELF_ENGINE_API} data rules tests/fixtures")

# The row of FILE (a path below the root): the longest folder of the table that holds it.
function(shelf_layer_of file out_folder out_allowed)
  set(best "")
  set(best_allowed "")
  foreach(row ${SHELF_LAYERS})
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
    set(folder "${CMAKE_MATCH_1}")
    set(allowed "${CMAKE_MATCH_2}")
    string(LENGTH "${folder}" length)
    string(LENGTH "${best}" best_length)
    if(file MATCHES "^${folder}/" AND length GREATER best_length)
      set(best "${folder}")
      separate_arguments(best_allowed UNIX_COMMAND "${allowed}")
    endif()
  endforeach()
  set(${out_folder} "${best}" PARENT_SCOPE)
  set(${out_allowed} "${best_allowed}" PARENT_SCOPE)
endfunction()

# Checks every source under ROOT's layer folders; ends configuration with every include that
# breaks a rule (the file, the include, the rule), every source outside the table's folders, and
# any cycle of headers.
function(shelf_check_layers root)
  # The table itself points down: a row names only folders of rows before it (or a folder holding
  # some), so no two folders can include each other.
  set(folders "")
  set(roots "")
  set(seen "")
  foreach(row ${SHELF_LAYERS})
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
    set(folder "${CMAKE_MATCH_1}")
    separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
    foreach(entry ${allowed})
      set(below FALSE)
      foreach(earlier ${seen})
        if(earlier STREQUAL entry OR earlier MATCHES "^${entry}/")
          set(below TRUE)
        endif()
      endforeach()
      if(NOT below AND NOT entry MATCHES "\\.h$")
        message(FATAL_ERROR "cmake/Layers.cmake: the row of ${folder}/ names ${entry}/, which is not below it")
      endif()
    endforeach()
    list(APPEND seen "${folder}")
    list(APPEND folders "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
    string(REGEX MATCH "^[^/]+" top "${folder}")
    if(NOT top STREQUAL "tests")
      list(APPEND roots "${root}/${top}/*.h" "${root}/${top}/*.cpp")
    endif()
  endforeach()
  # The layers' top folders whole, so that a source beside the table's folders (built by no
  # library, checked by no row) is refused too.
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE sources ${folders} ${roots})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folders} ${roots})
  endif()
  list(REMOVE_DUPLICATES sources)
  set(broken "")
  set(headers "")
  foreach(path ${sources})
    file(RELATIVE_PATH file "${root}" "${path}")
    shelf_layer_of("${file}" folder allowed)
    if(folder STREQUAL "")
      string(APPEND broken "\n  ${file}: in no folder of the table: move it into a layer's folder")
      continue()
    endif()
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(own_includes "")
    foreach(line ${lines})
      string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
      set(include "${CMAKE_MATCH_1}")
      if(NOT include MATCHES "/")
        continue()  # beside the file, or a system header spelled with quotes
      endif()
      if(EXISTS "${root}/${include}")
        list(APPEND own_includes "${include}")
      endif()
      set(ok FALSE)
      foreach(prefix "${folder}" ${allowed})
        if(include STREQUAL prefix OR include MATCHES "^${prefix}/")
          set(ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT ok)
        string(REPLACE ";" " " rule "${allowed}")
        string(APPEND broken "\n  ${file}: #include \"${include}\": ${folder}/ may include only ${folder}/ and ${rule}")
      endif()
    endforeach()
    if(file MATCHES "\\.h$")
      list(APPEND headers "${file}")
      set(header_${file} TRUE)
      set(edges_${file} ${own_includes})
    endif()
  endforeach()
  if(broken)
    message(FATAL_ERROR "A source breaks the layers (the table is cmake/Layers.cmake):${broken}")
  endif()

  # Headers leave the graph once everything they include has left; what never leaves is a cycle.
  set(left ${headers})
  set(changed TRUE)
  while(changed AND left)
    set(changed FALSE)
    set(still "")
    foreach(file ${left})
      set(ready TRUE)
      foreach(include ${edges_${file}})
        if(DEFINED header_${include} AND NOT DEFINED gone_${include})
          set(ready FALSE)
          break()
        endif()
      endforeach()
      if(ready)
        set(gone_${file} TRUE)
        set(changed TRUE)
      else()
        list(APPEND still "${file}")
      endif()
    endforeach()
    set(left ${still})
  endwhile()
  if(left)
    string(REPLACE ";" "\n  " cycle "${left}")
    message(FATAL_ERROR "Headers include each other in a cycle (or include one that does):\n  ${cycle}")
  endif()
endfunction()

# Run as a script: cmake -DSHELF_LAYERS_ROOT=DIR -P cmake/Layers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND SHELF_LAYERS_ROOT)
  shelf_check_layers("${SHELF_LAYERS_ROOT}")
endif()
