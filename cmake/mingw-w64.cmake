# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers.
# The -posix variants: the -win32 ones lack std::thread and std::mutex.
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VORLUNE_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VORLUNE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORLUNE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VORLUNE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VORLUNE_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VORLUNE_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# The libraries tools/deps/windows.sh cross-builds, found through pkg-config
# and CMake's package files; nothing of the build machine's own.
if(DEFINED ENV{VORLUNE_DEPS_CACHE})
  set(VORLUNE_WINDOWS_DEPS_DEFAULT "$ENV{VORLUNE_DEPS_CACHE}/windows")
else()
  set(VORLUNE_WINDOWS_DEPS_DEFAULT "$ENV{HOME}/.cache/vorlune-deps/windows")
endif()
set(VORLUNE_WINDOWS_DEPS "${VORLUNE_WINDOWS_DEPS_DEFAULT}" CACHE PATH "prefix of the cross-built Windows libraries")
set(ENV{PKG_CONFIG_LIBDIR} "${VORLUNE_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH ${VORLUNE_WINDOWS_DEPS} /usr/${VORLUNE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs run on the build machine through Wine (try_run, test discovery).
find_program(VORLUNE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(VORLUNE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLUNE_WINE})
endif()
