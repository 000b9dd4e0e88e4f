#!/bin/sh
# Cross-builds SDL2, SDL2_image, SDL2_mixer and Lua 5.2 for 64-bit Windows
# with Debian's mingw-w64 compilers, as static libraries, from the Debian
# source packages fetch.sh unpacks.
#   tools/deps/windows.sh CACHE
# installs headers, libraries and pkg-config files into CACHE/windows.
# Each library is rebuilt only when its version, options or compiler changed, so a
# second run takes seconds.
#
# SDL2_image reads PNG and JPEG with its bundled stb_image and writes PNG with
# its bundled miniz: no libpng or zlib. SDL2_mixer plays WAV, AIFF and VOC:
# Debian's source leaves out the bundled decoders of the other formats.
# Lua is compiled as C++, as Debian's lua5.2-c++ is: script errors are C++
# exceptions, so destructors run when one unwinds through engine code.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
"$here/fetch.sh" "$cache"

triple=x86_64-w64-mingw32
prefix=$cache/windows
work=$cache/windows-build
toolchain=$root/cmake/mingw-w64.cmake
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$prefix" "$work"

# What a library's build depends on: its Debian version, its options and
# the compiler.
fingerprint() {
    name=$1
    shift
    { sed -n 1p "$cache/src/$name/debian/changelog"; echo "$*"; $triple-gcc-posix --version | sed -n 1p; } |
        md5sum | cut -c1-32
}

# built NAME OPTIONS...: true when NAME was installed with the same fingerprint.
built() {
    [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$(fingerprint "$@")" ]
}

stamp() { fingerprint "$@" >"$prefix/.built-$1"; }

# cmake_library NAME [options...]: configure, build and install a CMake project.
cmake_library() {
    name=$1
    shift
    built "$name" "$@" && return 0
    echo "windows.sh: building $name"
    rm -rf "${work:?}/$name"
    cmake -S "$cache/src/$name" -B "$work/$name" --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DVORLUNE_WINDOWS_DEPS="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$name.log" 2>&1 ||
        { tail -n 30 "$work/$name.log"; exit 1; }
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; exit 1; }
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; exit 1; }
    stamp "$name" "$@"
}

# SDL2: the static library and SDL2main only (no shared library, no tests).
cmake_library libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON

cmake_library libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JPG_SAVE=OFF

cmake_library libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON

# The static builds of SDL2_image and SDL2_mixer install no pkg-config files.
for pc in SDL2_image:libsdl2-image SDL2_mixer:libsdl2-mixer; do
    name=${pc%%:*}
    package=${pc##*:}
    version=$(sed -n '1s/^[^ ]* (\([0-9.]*\).*/\1/p' "$cache/src/$package/debian/changelog")
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
Name: $name
Description: $name, static
Version: $version
Requires: sdl2
Libs: -L\${prefix}/lib -l$name
Cflags: -I\${prefix}/include/SDL2
EOF
done

# Lua 5.2: the core and standard libraries compiled as C++ into liblua5.2-c++.a,
# with the flags of Debian's build (5.1 compatibility functions included).
# math.random draws from lua_rand.c, the GNU C library's generator, so a game
# gets the same numbers from math.randomseed(n) on Windows as on Linux.
lua_flags="-x c++ -O2 -DLUA_COMPAT_ALL"
lua_options="$lua_flags $(md5sum <"$here/lua_rand.c")"
if ! built lua5.2 "$lua_options"; then
    echo "windows.sh: building lua5.2"
    rm -rf "${work:?}/lua5.2"
    mkdir -p "$work/lua5.2"
    cat >"$work/lua5.2/lmathlib_rand.c" <<EOF
#include <stdlib.h>
#undef RAND_MAX
#define RAND_MAX 2147483647
int vorlune_rand(void);
void vorlune_srand(unsigned seed);
#define rand vorlune_rand
#define srand vorlune_srand
#include "$cache/src/lua5.2/src/lmathlib.c"
EOF
    objects=""
    for c in "$cache"/src/lua5.2/src/*.c "$work/lua5.2/lmathlib_rand.c" "$here/lua_rand.c"; do
        case $(basename "$c") in lua.c | luac.c | lmathlib.c) continue ;; esac
        o=$work/lua5.2/$(basename "$c" .c).o
        # shellcheck disable=SC2086
        $triple-g++-posix $lua_flags -I"$cache/src/lua5.2/src" -c "$c" -o "$o"
        objects="$objects $o"
    done
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/lua5.2"
    rm -f "$prefix/lib/liblua5.2-c++.a"
    # shellcheck disable=SC2086
    $triple-ar rcs "$prefix/lib/liblua5.2-c++.a" $objects
    for h in lua.h luaconf.h lualib.h lauxlib.h lua.hpp; do
        cp "$cache/src/lua5.2/src/$h" "$prefix/include/lua5.2/"
    done
    cat >"$prefix/lib/pkgconfig/lua5.2-c++.pc" <<EOF
prefix=$prefix
Name: Lua
Description: Lua language engine, compiled as C++
Version: 5.2
Libs: -L\${prefix}/lib -llua5.2-c++
Cflags: -I\${prefix}/include/lua5.2
EOF
    stamp lua5.2 "$lua_options"
fi
echo "windows.sh: libraries in $prefix"
