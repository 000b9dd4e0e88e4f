#!/bin/sh
# Builds the libraries of the web runtime with Debian's emscripten from
# Debian's source packages: SDL2, SDL2_image, SDL2_mixer and Lua 5.2.
#   tools/deps/web.sh CACHE
# fetches the sources (tools/deps/fetch.sh CACHE) and installs headers,
# static libraries and pkg-config files into CACHE/web. A library is built
# again only when its sources or this script changed, so a second run takes
# seconds.
#
# No configure step: each library is compiled from a fixed list of sources.
# SDL2 uses its own Emscripten configuration header, with three changes: a
# dummy haptic driver (SDL_Init with SDL_INIT_HAPTIC fails when haptics are
# left out), and the dummy video driver (the test runner's headless runs).
# SDL2_image reads PNG, JPEG and the simpler formats with its built-in
# loaders and writes PNG with its built-in writer; SDL2_mixer plays WAV,
# AIFF, VOC, Ogg Vorbis, FLAC and MP3 with its built-in decoders.
# The loaders of formats left out (AVIF, JPEG XL, SVG, TIFF, WebP) compile
# to stubs that report the format as unsupported.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 2 ] && jobs=2

# Debian's emcc runs its tools with node and python; this node does not
# search Debian's own modules unless told.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
command -v emcc >/dev/null || { echo "web.sh: emcc not found (apt-get install emscripten)" >&2; exit 1; }

"$here/fetch.sh" "$cache"
src=$cache/src
out=$cache/web
mkdir -p "$out/include/SDL2" "$out/lib/pkgconfig" "$out/obj"

CFLAGS="-O2 -DNDEBUG"
# The .pc files name the archives by path: emcc reads -lSDL2, -lSDL2_image
# and -lSDL2_mixer as requests for its downloaded ports.

# Stamp of a library: this script and the list of its source files with
# their sizes and times. The library is rebuilt when the stamp changes.
stamp() {  # stamp NAME DIR
    { cat "$0"; find "$2" -type f \( -name '*.c' -o -name '*.h' \) -printf '%P %s %T@\n' | sort; } | md5sum | cut -d' ' -f1
}

up_to_date() {  # up_to_date NAME DIR
    [ -f "$out/lib/lib$1.a" ] && [ "$(cat "$out/obj/$1.stamp" 2>/dev/null)" = "$(stamp "$1" "$2")" ]
}

# Compiles the listed sources (paths relative to DIR) into lib NAME.a, jobs
# at a time; extra compiler options follow the list on standard input.
archive() {  # archive NAME DIR COMPILER FLAGS... < list
    name=$1 dir=$2 compiler=$3
    shift 3
    objdir=$out/obj/$name
    rm -rf "$objdir"
    mkdir -p "$objdir"
    log=$out/obj/$name.log
    if ! xargs -P "$jobs" -I{} sh -c 'objdir=$1 dir=$2 file=$3; shift 3
            cd "$dir" && '"$compiler"' "$@" -c "$file" -o "$objdir/$(echo "$file" | tr / _).o"' \
            sh "$objdir" "$dir" {} "$@" >"$log" 2>&1; then
        grep -B2 -A3 'error' "$log" | head -40 >&2
        echo "web.sh: building $name failed (all messages in $log)" >&2
        exit 1
    fi
    n=$(ls "$objdir" | wc -l)
    [ "$n" -gt 0 ] || { echo "web.sh: no objects for $name" >&2; exit 1; }
    rm -f "$out/lib/lib$name.a"
    emar rcs "$out/lib/lib$name.a" "$objdir"/*.o
    stamp "$name" "$dir" >"$out/obj/$name.stamp"
    echo "built $name: $n objects"
}

# --- Lua 5.2, compiled as C++ so that script errors unwind as exceptions ----
lua=$src/lua5.2/src
if ! up_to_date lua5.2-c++ "$lua"; then
    cp "$lua/lua.h" "$lua/luaconf.h" "$lua/lualib.h" "$lua/lauxlib.h" "$lua/lua.hpp" "$out/include/"
    # Debian's luaconf.h names the library directory of the architecture.
    echo '#define DEB_HOST_MULTIARCH "wasm32-emscripten"' >"$out/include/lua5.2-deb-multiarch.h"
    # math.random draws from the GNU C library's generator, as on a Linux
    # desktop (web/glibc_rand.c).
    { ls "$lua" | grep '\.c$' | grep -v '^lua\.c$\|^luac\.c$'; echo "$here/web/glibc_rand.c"; } |
        archive lua5.2-c++ "$lua" em++ -x c++ $CFLAGS -I"$out/include" -fexceptions -DLUA_COMPAT_ALL -DLUA_USE_POSIX \
            -Drand=vorlune_rand -Dsrand=vorlune_srand -Wno-deprecated
fi
cat >"$out/lib/pkgconfig/lua5.2-c++.pc" <<EOF
prefix=$out
Name: Lua
Description: Lua 5.2 compiled as C++
Version: 5.2.4
Libs: \${prefix}/lib/liblua5.2-c++.a
Cflags: -I\${prefix}/include
EOF

# --- SDL2 ---------------------------------------------------------------------
sdl=$src/libsdl2
if ! up_to_date SDL2 "$sdl/src"; then
    cp "$sdl"/include/*.h "$out/include/SDL2/"
    sed -e 's|^#define SDL_HAPTIC_DISABLED 1|#define SDL_HAPTIC_DUMMY 1|' \
        -e 's|^#define SDL_VIDEO_DRIVER_EMSCRIPTEN 1|&\n#define SDL_VIDEO_DRIVER_DUMMY 1|' \
        "$sdl/include/SDL_config_emscripten.h" >"$out/include/SDL2/SDL_config.h"
    grep -q '^#define SDL_HAPTIC_DUMMY 1' "$out/include/SDL2/SDL_config.h"
    grep -q '^#define SDL_VIDEO_DRIVER_DUMMY 1' "$out/include/SDL2/SDL_config.h"
    (
        cd "$sdl/src"
        for d in . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render \
                 render/software render/opengles2 sensor stdlib thread timer video video/yuv2rgb \
                 audio/emscripten audio/dummy audio/disk video/emscripten video/dummy joystick/emscripten \
                 joystick/virtual haptic/dummy sensor/dummy power/emscripten filesystem/emscripten \
                 locale/emscripten misc/emscripten timer/unix thread/generic loadso/dlopen; do
            ls "$d"/*.c
        done
    ) | sed 's|^\./||' |
        archive SDL2 "$sdl/src" emcc $CFLAGS -I"$out/include/SDL2" -DUSING_GENERATED_CONFIG_H -Wno-everything
fi
cat >"$out/lib/pkgconfig/sdl2.pc" <<EOF
prefix=$out
Name: sdl2
Description: Simple DirectMedia Layer
Version: 2.26.5
Libs: \${prefix}/lib/libSDL2.a
Cflags: -I\${prefix}/include/SDL2 -D_REENTRANT
EOF

# --- SDL2_image ---------------------------------------------------------------
img=$src/libsdl2-image
if ! up_to_date SDL2_image "$img"; then
    cp "$img/SDL_image.h" "$out/include/SDL2/"
    ls "$img" | grep '^IMG.*\.c$' | grep -v 'IMG_WIC' |
        archive SDL2_image "$img" emcc $CFLAGS -I"$out/include/SDL2" -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
            -DLOAD_BMP -DLOAD_GIF -DLOAD_JPG -DLOAD_LBM -DLOAD_PCX -DLOAD_PNG -DLOAD_PNM -DLOAD_QOI \
            -DLOAD_TGA -DLOAD_XCF -DLOAD_XPM -DLOAD_XV -Wno-everything
fi
cat >"$out/lib/pkgconfig/SDL2_image.pc" <<EOF
prefix=$out
Name: SDL2_image
Description: image loading library for Simple DirectMedia Layer
Version: 2.6.3
Requires: sdl2
Libs: \${prefix}/lib/libSDL2_image.a
Cflags: -I\${prefix}/include/SDL2
EOF

# --- SDL2_mixer ---------------------------------------------------------------
mix=$src/libsdl2-mixer
if ! up_to_date SDL2_mixer "$mix/src"; then
    cp "$mix/include/SDL_mixer.h" "$out/include/SDL2/"
    { ls "$mix/src" | grep '\.c$'
      for c in music_wav.c load_aiff.c load_voc.c music_ogg.c music_ogg_stb.c music_drflac.c music_drmp3.c mp3utils.c; do
          echo "codecs/$c"
      done; } |
        archive SDL2_mixer "$mix/src" emcc $CFLAGS -I"$out/include/SDL2" -I"$mix/include" -I. -Icodecs \
            -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -DMUSIC_FLAC_DRFLAC -DMUSIC_MP3_DRMP3 -Wno-everything
fi
cat >"$out/lib/pkgconfig/SDL2_mixer.pc" <<EOF
prefix=$out
Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: 2.6.2
Requires: sdl2
Libs: \${prefix}/lib/libSDL2_mixer.a
Cflags: -I\${prefix}/include/SDL2
EOF

echo "web libraries in $out"
