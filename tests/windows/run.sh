#!/bin/sh
# The Windows build under Wine, headless: the examples against the golden
# frames of the Linux build, a bound game, external programs, non-ASCII file
# names and exit statuses; and, where xvfb-run and xdotool are installed, a
# bound Breakout in a real window under Xvfb.
#   tests/windows/run.sh WINDOWS_BUILD [NATIVE_BUILD]
# WINDOWS_BUILD holds vorlune.exe, vorlune-bind.exe and vorlune-run.exe;
# NATIVE_BUILD's vorlune-bind (when there is one) binds the game with
# --windows, as a Linux user would; else vorlune-bind.exe does. One Wine
# server runs for the headless checks; the window check starts its own.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
win=$(cd "$1" && pwd)
native=""
# (A native build older than --windows is passed over.)
"${2:-.}/vorlune-bind" --help 2>/dev/null | grep -q -- --windows && native=$(cd "$2" && pwd)
work=$(mktemp -d)
export WINEPREFIX="${VORLUNE_WINEPREFIX:-$win/wine-prefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
failed=0
passed=0

cleanup() {
    wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# check NAME EXPECTED_STATUS ACTUAL_STATUS [OUTPUT_FILE PATTERN...]: the status
# and, in order, each grep pattern that the output must hold.
check() {
    name=$1 expected=$2 actual=$3
    shift 3
    ok=1
    [ "$actual" = "$expected" ] || { ok=0; echo "  status $actual, expected $expected"; }
    if [ $# -gt 0 ]; then
        # Windows programs end their lines with CR LF on a console or a pipe.
        out=$1.lf
        tr -d '\r' <"$1" >"$out"
        shift
        for pattern in "$@"; do
            grep -q -- "$pattern" "$out" || { ok=0; echo "  no \"$pattern\" in:"; sed 's/^/    /' "$out"; }
        done
    fi
    if [ $ok = 1 ]; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

# A prefix once (about 5 s), then one server kept alive for every run.
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
wineserver -p

# The examples, each against the frame the Linux build draws (the native
# build's, else the screenshot tools/screenshots.sh keeps), and Breakout's
# recorded play against its golden frames.
cp -r "$root/examples" "$work/examples"
while read -r name frame args; do
    [ -n "$name" ] || continue
    golden=$work/golden-$name
    mkdir -p "$golden"
    if [ -n "$native" ]; then
        # shellcheck disable=SC2086  # args splits into words on purpose
        (cd "$work/examples" && "$native/vorlune-run" "$name.lua" --seed 1 --frames "$frame" --shots "$golden" \
            --at "$frame" -- $args) >/dev/null 2>&1
    else
        cp "$root/examples/${name}_screenshot.png" "$(printf '%s/frame-%06d.png' "$golden" "$frame")"
    fi
    # shellcheck disable=SC2086  # args splits into words on purpose
    (cd "$work/examples" && "$wine" "$win/vorlune-run.exe" "$name.lua" --seed 1 --frames "$frame" \
        --expect "$golden" --at "$frame" -- $args) >"$work/$name.out" 2>&1
    check "example $name: frame $frame as on Linux" 0 $? "$work/$name.out" "1 frames compared, 0 failed"
done <<EOF
hello 200
sprites 120
sound 90
animation 150
particles 150
bmpfont 120
breakout 420 --demo 900
EOF
(cd "$work/examples" && "$wine" "$win/vorlune-run.exe" breakout.lua --seed 1 --input breakout-test/input.txt \
    --expect breakout-test/golden) >"$work/play.out" 2>&1
check "breakout: recorded play against its golden frames" 0 $? "$work/play.out" "3 frames compared, 0 failed"

# One file each: the programs load no DLL but the system's (a DLL build of
# the C++ runtime or SDL would need its DLLs beside the game).
for exe in vorlune vorlune-bind vorlune-run; do
    x86_64-w64-mingw32-objdump -p "$win/$exe.exe" | sed -n 's/^\tDLL Name: //p' |
        grep -v -i -x -E '(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|setupapi|shell32|user32|version|winmm)\.dll' \
            >"$work/dlls.txt"
    [ ! -s "$work/dlls.txt" ] || sed 's/^/  needs /' "$work/dlls.txt"
    [ ! -s "$work/dlls.txt" ]
    check "$exe.exe needs only the system's DLLs" 0 $?
done

# A bound game run from another folder with arguments: its folder is the
# working directory, its arguments reach the script.
mkdir -p "$work/game" "$work/elsewhere"
cat >"$work/game.lua" <<'EOF'
local f = open("data.txt", "r")
print("data: " .. finput(f))
close(f)
print("args: " .. arguments())
print("os: " .. ostype())
EOF
echo "beside the game" >"$work/game/data.txt"
if [ -n "$native" ]; then
    "$native/vorlune-bind" --windows "$work/game.lua" -o "$work/game/game.exe" --interpreter "$win/vorlune.exe"
else
    "$wine" "$win/vorlune-bind.exe" "$work/game.lua" -o "$work/game/game.exe"
fi
check "vorlune-bind --windows" 0 $?
(cd "$work/elsewhere" && "$wine" ../game/game.exe one "two words") >"$work/game.out" 2>&1
check "bound game from another folder with arguments" 0 $? "$work/game.out" \
    "^data: beside the game" "^args: .*game.exe one two words $" "^os: Win32"
size=$(stat -c %s "$work/game/game.exe")
[ "$size" -lt 6000000 ]
check "bound game is one file under 6 MB ($size bytes)" 0 $?

# run SCRIPT_TEXT ARGS...: the interpreter on a script in a fresh folder.
run() {
    rm -rf "$work/run" && mkdir -p "$work/run"
    printf '%s\n' "$1" >"$work/run/game.lua"
    shift
    (cd "$work/run" && "$wine" "$win/vorlune.exe" game.lua "$@") >"$work/run.out" 2>&1
}

# External programs: a Windows program's output, one that does not exist.
# The command line is split at blanks: cmd gets the words, not the spaces.
run 'io.write(system("cmd /c echo hello  world")) io.write(system("cmd /c \"echo a& echo b\""))'
check "system of a Windows program" 0 $? "$work/run.out" "^hello world$" "^a$" "^b$"
run 'print(system("no-such-program-here"))'
check "system of a missing program" 217 $? "$work/run.out" \
    'An unhandled error occurred: Executable not found: "no-such-program-here"'
# The words of the command line reach a Windows program as they were split.
exe=$(printf 'Z:%s' "$win/vorlune.exe" | tr / '\\')
rm -rf "$work/run" && mkdir -p "$work/run"
echo 'print(arguments())' >"$work/run/echo.lua"
cat >"$work/run/game.lua" <<EOF
io.write(system([["$exe" echo.lua "a b" 'c"d' "e\\" ""]]))
EOF
(cd "$work/run" && "$wine" "$win/vorlune.exe" game.lua) >"$work/run.out" 2>&1
check "system passes quoted words through to a Windows program" 0 $? "$work/run.out" 'echo.lua a b c"d e\\  $'

# A file with a non-ASCII name: written, found, read back, and so named on disk.
run 'local f = open("café ü.txt", "w") fprint(f, "naïve") close(f)
print(fileexists("café ü.txt"), fileexists("cafe ü.txt"))
local g = open("café ü.txt", "r") print(finput(g)) close(g)
makedir("dír") print(directoryexists("dír"))'
check "non-ASCII file names" 0 $? "$work/run.out" "^true	false$" "^naïve$" "^true$"
[ -f "$work/run/café ü.txt" ] && [ -d "$work/run/dír" ]
check "non-ASCII names on disk are UTF-8" 0 $?

# Exit statuses, as on Linux.
run 'print("fine")'
check "a script that returns: status 0" 0 $? "$work/run.out" "^fine$"
run 'local a = 1
error("boom")'
check "a script error: the box, status 0" 0 $? "$work/run.out" "^Error: game.lua:2: boom"
run 'local f = open("x.txt", "w") close(f) fprint(f, "late")'
check "an unhandled error: status 217" 217 $? "$work/run.out" "An unhandled error occurred: File not open"
run 'os.exit(3)'
check "os.exit(3): status 3" 3 $?
run 'local f = open("missing.txt", "r")'
check "a missing file: the box, status 0" 0 $? "$work/run.out" "^Error: File not found: missing.txt"
(cd "$work" && "$wine" "$win/vorlune.exe" --version) >"$work/run.out" 2>&1
check "vorlune --version" 0 $? "$work/run.out" "0\.[0-9]*\.[0-9]*"
(cd "$work" && "$wine" "$win/vorlune-run.exe" examples/nothing-here.lua) >"$work/run.out" 2>&1
check "vorlune-run on a missing script: status 1" 1 $?

# Breakout bound into one file, played in a real window: under Xvfb SDL uses
# its windows video driver and a Direct3D renderer (Wine's, over Mesa).
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    if [ -n "$native" ]; then
        "$native/vorlune-bind" --windows "$work/examples/breakout.lua" -o "$work/examples/breakout.exe" \
            --interpreter "$win/vorlune.exe"
    else
        "$wine" "$win/vorlune-bind.exe" "$work/examples/breakout.lua" -o "$work/examples/breakout.exe"
    fi
    cat >"$work/window.sh" <<'EOF'
cd "$1" && "$2" ./breakout.exe --demo 300 >"$3/window.out" 2>&1 &
game=$!
shown=no
for _ in $(seq 100); do
    xdotool search --name '^Breakout$' >/dev/null 2>&1 && { shown=yes; break; }
    sleep 0.2
done
wait $game
echo "status $? window $shown" >"$3/window.status"
EOF
    # Wine's desktop takes the display of the server's first program: a new
    # server for the X server.
    wineserver -k 2>/dev/null
    wineserver -w
    env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER xvfb-run -a -s "-screen 0 1024x768x24" \
        sh "$work/window.sh" "$work/examples" "$wine" "$work" >/dev/null 2>&1
    check "breakout.exe plays in a window under Xvfb" 0 0 "$work/window.status" "^status 0 window yes$"
fi

echo "windows tests: $passed passed, $failed failed"
[ "$failed" = 0 ]
