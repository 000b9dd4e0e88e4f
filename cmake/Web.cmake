# The web runtime: the interpreter compiled by Emscripten into
# web/vorlune.js and web/vorlune.wasm of the build directory, beside the page
# files of web/ in the source tree. Configure with emcmake, against the
# libraries tools/deps/web.sh builds (./dev.sh web does both):
#   PKG_CONFIG_LIBDIR=CACHE/web/lib/pkgconfig emcmake cmake -S . -B build-web -DVORLUNE_TESTS=OFF
# Included by CMakeLists.txt when the toolchain is Emscripten's.

# A <module>_web.cpp stands in for its module's <module>_posix.cpp, or for
# the plain <module>.cpp when the module has no _posix file.
foreach(source IN LISTS CORE_SOURCES)
  if(source MATCHES "^(.*)_web\\.cpp$")
    if(EXISTS "${CMAKE_MATCH_1}_posix.cpp")
      list(REMOVE_ITEM CORE_SOURCES "${CMAKE_MATCH_1}_posix.cpp")
    else()
      list(REMOVE_ITEM CORE_SOURCES "${CMAKE_MATCH_1}.cpp")
    endif()
  endif()
endforeach()
list(FILTER CORE_SOURCES EXCLUDE REGEX "_windows\\.cpp$")

# Script errors unwind as C++ exceptions. Emscripten's JavaScript-based
# exceptions work with Asyncify; WebAssembly exceptions do not.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(VORLUNE_WEB_DIR ${CMAKE_BINARY_DIR}/web)
file(GLOB VORLUNE_WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)

# Link options of the runtime:
# - -Os for the link-time optimisation of the whole program: 2% smaller than
#   -O3, and as fast on the scenes measured.
# - Asyncify: the script's own main loop runs as written; a present, a wait
#   and a script busy for 50 ms hand control back to the page and resume
#   (browser_web.cpp). Its stack holds the calls under a yield: 10 nested
#   pcalls overflow the default, 1 MB is plenty.
# - The page starts the run (callMain) after the click that also lets the
#   browser start audio; the runtime exits at the end of the run, so files
#   are flushed and the page learns the status (onExit).
# - The page reaches the file system (the game's files, IndexedDB) and the
#   environment (SDL's hints) through FS, IDBFS and ENV.
# - SDL's audio needs autoResumeAudioContext and dynCall, which nothing else
#   pulls in (named in a file: the link command would double their '$').
# - The present, the message box and the new script state are wrapped at
#   link time: browser_web.cpp yields after each present, shows boxes as a
#   dialog of the page and makes the script state yield when busy, without
#   a line of the engine knowing it runs in a browser.
set(VORLUNE_WEB_LINK_OPTIONS
  -Os
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','ENV','addRunDependency','removeRunDependency']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  -sENVIRONMENT=web
  -Wl,--wrap=SDL_RenderPresent -Wl,--wrap=SDL_Delay -Wl,--wrap=SDL_ShowSimpleMessageBox
  -Wl,--wrap=luaL_newstate)

file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(vorlune_web_runtime)
  # SDL2_image is linked in (image_library_web.cpp), not opened at run time.
  # Without it Emscripten's own JavaScript IMG_Load would stand in.
  target_link_libraries(vorlune_core PUBLIC PkgConfig::SDL2_IMAGE)
  set_target_properties(vorlune PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VORLUNE_WEB_DIR})
  target_link_options(vorlune PRIVATE ${VORLUNE_WEB_LINK_OPTIONS})
  # The page files go beside the runtime: the folder is what vorlune-bind
  # --web copies and what the Debian package installs as share/vorlune/web.
  add_custom_target(vorlune-web-page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VORLUNE_WEB_PAGE_FILES} ${VORLUNE_WEB_DIR}
    DEPENDS ${VORLUNE_WEB_PAGE_FILES}
    COMMENT "Copying the page files into ${VORLUNE_WEB_DIR}"
    VERBATIM)
  # The test runner in a page, for the browser tests (tests/web/): the same
  # runtime with vorlune-run's main, kept apart from what a site ships.
  set_target_properties(vorlune-run PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web-test
    EXCLUDE_FROM_ALL ON)
  target_link_options(vorlune-run PRIVATE ${VORLUNE_WEB_LINK_OPTIONS})
  # vorlune-bind runs on the author's machine, not in a page.
  set_target_properties(vorlune-bind PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()
cmake_language(DEFER CALL vorlune_web_runtime)
