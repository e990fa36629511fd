# The browser build's toolchain pieces: nlohmann/json, SDL2 and FreeType for WebAssembly from the
# prefix scripts/web-deps.sh builds (SHELF_WEB_PREFIX), and the program's page, packed assets and
# link flags (shelf_web_program). Included by the top-level CMakeLists.txt under emscripten.
if(NOT SHELF_WEB_PREFIX OR NOT EXISTS "${SHELF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SHELF_WEB_PREFIX must name the prefix scripts/web-deps.sh printed")
endif()

# C++ exceptions are caught in the engine and the loaders; emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library has coroutines only as std::experimental; compat/ maps them into std.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Clang, unlike GCC, counts a member with a default initializer as missing from a brace list.
add_compile_options(-Wno-missing-field-initializers)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${SHELF_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(shelf_web_sdl INTERFACE)
target_include_directories(shelf_web_sdl INTERFACE "${SHELF_WEB_PREFIX}/include/SDL2"
  "${SHELF_WEB_PREFIX}/include/freetype2")
foreach(lib freetype SDL2)
  target_link_libraries(shelf_web_sdl INTERFACE "${SHELF_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()

set(SHELF_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Makes `target` the page: shelfcrew.html, .js, .wasm and .data (the assets) in `outputDir`.
function(shelf_web_program target outputDir)
  set(page "${SHELF_WEB_DIR}/shell.html")
  set(library "${SHELF_WEB_DIR}/library.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${outputDir}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}" "${library}")
  file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assetFiles})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"FS\"]"
    # SDL's browser audio calls library functions it does not declare (named in a file: their
    # names begin with '$', which the build tools would expand).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SHELF_WEB_DIR}/library-functions.json"
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${page}"
    "SHELL:--js-library ${library}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  # The privacy notice opens in a tab of its own: a page of the site beside the game's.
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    "${CMAKE_SOURCE_DIR}/assets/privacy.html" "${outputDir}/privacy.html")
endfunction()
