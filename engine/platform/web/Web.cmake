# The browser build's toolchain pieces: nlohmann/json, SDL2 and FreeType for WebAssembly from the
# prefix scripts/web-deps.sh builds (SHELF_WEB_PREFIX), the compile and link flags, and the site
# (shelf_web_program). Included by the top-level CMakeLists.txt under emscripten.
if(NOT SHELF_WEB_PREFIX OR NOT EXISTS "${SHELF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SHELF_WEB_PREFIX must name the prefix scripts/web-deps.sh printed")
endif()

# C++ exceptions are caught in the engine and the loaders; emscripten leaves catching off unless
# asked. WebAssembly's own exception handling (every browser since 2021) instead of emscripten's
# JavaScript trampolines around each call that may throw: a smaller program and a first board a
# second sooner on a slow phone (README, "In the browser"). -fexceptions is the fallback.
set(SHELF_WEB_EXCEPTIONS "-fwasm-exceptions" CACHE STRING "How the browser build catches C++ exceptions")
add_compile_options(${SHELF_WEB_EXCEPTIONS})
add_link_options(${SHELF_WEB_EXCEPTIONS})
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

# Built for size: -Os frames come as often as -O2 ones, from a program 56 KB smaller over the wire
# (README, "In the browser", has the figures of -O2, -Os and -Oz).
set(SHELF_WEB_OPTIMIZE "-Os" CACHE STRING "Optimisation flag of the browser build (-O2, -O3, -Os, -Oz)")
add_compile_options(${SHELF_WEB_OPTIMIZE})
add_link_options(${SHELF_WEB_OPTIMIZE})

# Makes `target` the site in `outputDir` (scripts/web-site.py): the page, the program under
# content-hashed names, the assets in two packs, the manifest, its icons and the service worker,
# each beside a Brotli and a gzip copy. emscripten's own output goes to a folder beside it.
function(shelf_web_program target outputDir)
  set(page "${SHELF_WEB_DIR}/shell.html")
  set(library "${SHELF_WEB_DIR}/library.js")
  set(programDir "${CMAKE_BINARY_DIR}/program")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${programDir}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}" "${library}")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # Starts small and grows when a level needs more.
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    # The page fetches the assets itself (two packs) and writes them into the file system.
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"FS\",\"addRunDependency\",\"removeRunDependency\"]"
    # SDL's browser audio calls library functions it does not declare (named in a file: their
    # names begin with '$', which the build tools would expand).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SHELF_WEB_DIR}/library-functions.json"
    -sMINIFY_HTML=0
    "SHELL:--shell-file ${page}"
    "SHELL:--js-library ${library}")
  file(GLOB_RECURSE assetFiles CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB iconFiles CONFIGURE_DEPENDS "${SHELF_WEB_DIR}/icons/*.png")
  file(GLOB_RECURSE textSources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scenes/*.cpp"
    "${CMAKE_SOURCE_DIR}/presentation/*.cpp" "${CMAKE_SOURCE_DIR}/board/*.cpp" "${CMAKE_SOURCE_DIR}/data/*.cpp")
  set(siteScript "${CMAKE_SOURCE_DIR}/scripts/web-site.py")
  # Debian's own Python, which python3-fonttools installs into (a python3 first on PATH may be another).
  set(SHELF_SITE_PYTHON "/usr/bin/python3" CACHE FILEPATH "The Python that runs scripts/web-site.py")
  add_custom_command(OUTPUT "${outputDir}/shelfcrew.html"
    COMMAND "${SHELF_SITE_PYTHON}" "${siteScript}" --program "${programDir}" --assets "${CMAKE_SOURCE_DIR}/assets"
      --icons "${SHELF_WEB_DIR}/icons" --sources "${CMAKE_SOURCE_DIR}" --out "${outputDir}"
    DEPENDS ${target} "${siteScript}" "${SHELF_WEB_DIR}/sw.js" ${assetFiles} ${iconFiles} ${textSources}
    COMMENT "Making the site in ${outputDir}"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS "${outputDir}/shelfcrew.html")
endfunction()
