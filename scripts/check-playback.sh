#!/bin/sh
# Plays a two-colour YUY2 AVI (red over blue) through the platform's playback
# window on a virtual screen, takes a screenshot, and checks that the window
# shows the decoded picture: red in the top half, blue in the bottom half.
# Usage: check-playback.sh playback_window.exe zodazi.dll scratch-folder [screenshot.png]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1 dll=$2 out=$3 shot=${4:-$3/screenshot.png}
fail() { echo "check-playback: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out" "$(dirname "$shot")"
ffmpeg -loglevel error -y -f lavfi \
    -i "color=c=red:s=320x120:d=1:r=10[t];color=c=blue:s=320x120:d=1:r=10[b];[t][b]vstack" \
    -c:v rawvideo -pix_fmt yuyv422 "$out/movie.avi"

display=
for n in 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export WINEPREFIX="$root/build/wineprefix-isolated" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
sh "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
exec 9>"$WINEPREFIX.in-use"
flock 9
export DISPLAY="$display"
# A wineserver left from a headless run has no desktop on this screen.
wineserver -k 2>/dev/null || true

wine "$program" "$(winepath -w "$dll")" "$(winepath -w "$out/movie.avi")" \
    "$(winepath -w "$out/ready")" "$(winepath -w "$out/done")" &
player=$!
for _ in $(seq 200); do [ -s "$out/ready" ] && break; sleep 0.1; done
[ -s "$out/ready" ] || { kill $player 2>/dev/null; fail "the player did not show the movie"; }
import -display "$display" -window root "$shot"
touch "$out/done"
wait $player || fail "the player failed"
wineserver -k 2>/dev/null || true

read -r x y < "$out/ready"
pixel() { convert-im6.q16 "$shot" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
near() {  # near "r g b" R G B: every channel within 8
    set -- $1 "$2" "$3" "$4"
    [ $(( ($1 - $4) * ($1 - $4) <= 64 && ($2 - $5) * ($2 - $5) <= 64 && ($3 - $6) * ($3 - $6) <= 64 )) = 1 ]
}
for spot in "40 30" "160 60" "280 100"; do
    set -- $spot
    top=$(pixel $((x + $1)) $((y + $2)))
    bottom=$(pixel $((x + $1)) $((y + 120 + $2)))
    near "$top" 253 0 0 || fail "top half at $1,$2 is $top, not red"
    near "$bottom" 0 1 253 || fail "bottom half at $1,$2 is $bottom, not blue"
done
echo "check-playback: the window shows the decoded movie ($shot)"
