#!/bin/sh
# Fetches the Debian source packages of the libraries the web and Windows
# builds compile themselves: SDL2, SDL2_image, SDL2_mixer and Lua 5.2.
#   tools/deps/fetch.sh CACHE
# unpacks each into CACHE/src/<package> (once; a second run does nothing).
# deb-src lines are enabled in an apt source file of their own when apt knows
# no source packages yet.
set -eu
cache=$1
mkdir -p "$cache/src"
packages="libsdl2 libsdl2-image libsdl2-mixer lua5.2"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=""
for p in $packages; do
    [ -f "$cache/src/$p/.fetched" ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

command -v dpkg-source >/dev/null 2>&1 || {
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q dpkg-dev
}
if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    list=/etc/apt/sources.list.d/vorlune-deb-src.sources
    # The same archives as the binary packages, for source packages.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$list" ] && sed -n 's/^Types: deb$/Types: deb-src/; p' "$f"
    done | awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb-src/' | $sudo tee "$list" >/dev/null
    if [ ! -s "$list" ] && [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/vorlune-deb-src.list >/dev/null
        $sudo rm -f "$list"
    fi
    $sudo apt-get update -q
fi

for p in $missing; do
    work=$(mktemp -d "$cache/src/.fetch.XXXXXX")
    (cd "$work" && apt-get source -q --download-only "$p" >/dev/null && dpkg-source -x --no-check ./*.dsc unpacked >/dev/null)
    rm -rf "$cache/src/$p"
    mv "$work/unpacked" "$cache/src/$p"
    rm -rf "$work"
    touch "$cache/src/$p/.fetched"
    echo "fetched $p: $(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$cache/src/$p/debian/changelog")"
done
