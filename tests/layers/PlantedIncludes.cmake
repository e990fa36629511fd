# The layer check on small trees of its own: a tree whose includes point down passes; each planted
# upward include is refused with the file, the include and the rule; so are a source outside the
# table's folders and a cycle of headers.
# cmake -DSHELF_SOURCE_DIR=... -DWORK_DIR=... -P PlantedIncludes.cmake
cmake_minimum_required(VERSION 3.20)

set(failures "")

# Writes a tree under WORK_DIR/NAME: "file>include" pairs, every file named getting its includes.
function(plant name)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(pair ${ARGN})
    string(REPLACE ">" ";" parts "${pair}")
    list(GET parts 0 file)
    list(GET parts 1 include)
    file(APPEND "${root}/${file}" "// planted\n#include \"${include}\"\n")
    if(NOT EXISTS "${root}/${include}")
      file(WRITE "${root}/${include}" "// planted\n#pragma once\n")
    endif()
  endforeach()
endfunction()

function(check name expect_ok)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSHELF_LAYERS_ROOT=${WORK_DIR}/${name}
                          -P ${SHELF_SOURCE_DIR}/cmake/Layers.cmake
                  RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect_ok AND NOT result EQUAL 0)
    string(APPEND failures "\n${name}: refused a tree that points down:\n${err}")
  elseif(NOT expect_ok AND result EQUAL 0)
    string(APPEND failures "\n${name}: accepted")
  else()
    foreach(needle ${ARGN})
      string(FIND "${err}" "${needle}" at)
      if(at EQUAL -1)
        string(APPEND failures "\n${name}: the message lacks \"${needle}\":\n${err}")
      endif()
    endforeach()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(down
  "data/Item.h>engine/core/Log.h" "rules/Rule.cpp>data/Item.h" "level/authoring/Solve.cpp>rules/Rule.h"
  "framework/Service.cpp>data/Item.h" "board/Stick.cpp>framework/Service.h"
  "presentation/Look.cpp>board/Stick.h"
  "scenes/Scene.cpp>presentation/Look.h" "app/main.cpp>engine/platform/sdl/Window.h"
  "app/driver/Driver.cpp>scenes/Scene.h" "tools/level/main.cpp>level/authoring/Solve.h"
  "tests/unit/data/Save.cpp>data/Item.h")
plant(down ${down})
check(down TRUE)

# Each planted include points up: file, include, and the folder whose rule it breaks.
set(upward
  "engine/core/Object.h>engine/ui/Canvas.h:engine/core"
  "engine/render/Mesh.cpp>engine/platform/sdl/Gl.h:engine/render"
  "data/Item.h>rules/Rule.h:data"
  "data/Save.cpp>framework/SA.h:data"
  "rules/Rule.cpp>board/GameManager.h:rules"
  "level/authoring/Solve.cpp>board/GameManager.h:level/authoring"
  "level/authoring/Solve.cpp>framework/SA.h:level/authoring"
  "framework/SA.cpp>board/GameManager.h:framework"
  "framework/ButtonClick.cpp>presentation/SoundManager.h:framework"
  "board/GameManager.cpp>presentation/TopPanelScript.h:board"
  "board/ClickableObject.cpp>presentation/SoundManager.h:board"
  "board/LevelSpawnManager.cpp>presentation/TutorialManager.h:board"
  "presentation/Look.cpp>scenes/Scenes.h:presentation"
  "scenes/Scene.cpp>app/driver/Driver.h:scenes"
  "app/driver/Driver.cpp>app/window/WindowMain.h:app/driver"
  "tools/level/main.cpp>board/GameManager.h:tools/level"
  "tests/unit/data/Save.cpp>board/GameManager.h:tests/unit/data")
set(n 0)
foreach(case ${upward})
  math(EXPR n "${n} + 1")
  string(REGEX MATCH "^([^>]+)>([^:]+):(.+)$" _ "${case}")
  set(file "${CMAKE_MATCH_1}")
  set(include "${CMAKE_MATCH_2}")
  set(folder "${CMAKE_MATCH_3}")
  plant(upward_${n} ${down} "${file}>${include}")
  check(upward_${n} FALSE "${file}: #include \"${include}\"" "${folder}/ may include only")
endforeach()

plant(outside ${down} "level/Builder.cpp>board/Stick.h")
check(outside FALSE "level/Builder.cpp: in no folder of the table")

plant(cycle ${down} "board/A.h>board/B.h" "board/B.h>board/A.h")
check(cycle FALSE "cycle" "board/A.h" "board/B.h")

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "The layer check:${failures}")
endif()
