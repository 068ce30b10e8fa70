# Sourced by the scripts: the project root, failing with the script's name,
# and the Wine environment every Windows program of the project runs in.
# shellcheck shell=bash

zodazi_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
zodazi_script=$(basename "$0" .sh)

fail() {
    echo "$zodazi_script: $*" >&2
    exit 1
}

# The project's version and description, from the project() line of
# CMakeLists.txt, where the builds take them from too.
zodazi_version() {
    sed -n 's/^project(zodazi VERSION \([0-9.]*\) .*/\1/p' "$zodazi_root/CMakeLists.txt"
}
zodazi_description() {
    sed -n 's/^project(zodazi .* DESCRIPTION "\([^"]*\)".*/\1/p' "$zodazi_root/CMakeLists.txt"
}

# marked_blocks MARK FILE: the command blocks a text prints, indented by
# four spaces under a first line that matches the extended regular
# expression MARK: each block on one line, its mark first, its commands
# after it, joined by tabs. The README and INSTALL.txt mark the lines that
# the tests run as printed.
marked_blocks() {
    awk -v mark="^    ($1)" '
        $0 ~ mark { if (block != "") print block; block = substr($0, 5); next }
        block != "" && /^    [^ ]/ { block = block "\t" substr($0, 5); next }
        block != "" { print block; block = "" }
        END { if (block != "") print block }
    ' "$2"
}

# step LOG LABEL COMMAND...: one step of make test, make demo or make play,
# in one line: its label, the time it took and its result, which is the last
# line the command printed. The command's whole output goes to LOG, and is
# printed below the line when the command fails (unless it is that line). Answers the command's exit
# status. The command runs in a job of its own with errexit set, so that a
# function's failing command fails the step; call step as a plain command,
# not in a condition or an && / || list, where bash ignores errexit in
# everything the command runs, the job included.
step() {
    local log=$1 label=$2 started status=0 micros result
    shift 2
    printf '  %-*s' "${step_label_width:-18}" "$label"
    started=${EPOCHREALTIME/./}
    (set -e; "$@") >"$log" 2>&1 &
    wait "$!" || status=$?
    micros=$((${EPOCHREALTIME/./} - started))
    result=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
    printf '%5d.%d s  ' $((micros / 1000000)) $((micros / 100000 % 10))
    if [ "$status" = 0 ]; then
        echo "$result"
        return 0
    fi
    echo "FAILED (exit $status): $result"
    # A one-line output is the line above.
    if [ "$(grep -c . "$log")" -gt 1 ]; then
        echo "  --- $log:"
        sed 's/^/  | /' "$log"
        echo "  ---"
    fi
    return "$status"
}

# conversion_table LOG...: the conversions that the player's logs report
# (each log an architecture's, its name holding win32 or win64), one line
# each: the frames it decoded and its frames per second in each log.
conversion_table() {
    awk '
        FNR == 1 { column = ++columns; label[column] = (FILENAME ~ /win32/) ? "32-bit" : "64-bit" }
        / -> .*: [0-9]+ of [0-9]+ frames/ {
            conversion = $0; sub(/^[^ ]* [^ ]* -> /, "", conversion); sub(/:.*/, "", conversion)
            name = substr($0, 1, index($0, " ") - 1) " -> " conversion
            match($0, /: [0-9]+ of [0-9]+ frames/); count = substr($0, RSTART + 2, RLENGTH - 9)
            match($0, /[0-9]+ fps \(/); fps = substr($0, RSTART, RLENGTH - 6)
            if (!(name in frames)) { order[n++] = name; frames[name] = count }
            rate[name, column] = fps
        }
        END {
            printf "  %-26s %18s", "conversion", "frames"
            for (c = 1; c <= columns; c++) printf " %8s", label[c]
            printf "\n"
            for (i = 0; i < n; i++) {
                printf "  %-26s %18s", order[i], frames[order[i]]
                for (c = 1; c <= columns; c++) printf " %8s", rate[order[i], c]
                printf "\n"
            }
        }' "$@"
}

# knob_words FRAMES OUTPUT: the player's output, its usage line for a
# --frames or --output value it refused in the words of make play's knob
# that gave it.
knob_words() {
    FRAMES_KNOB="FRAMES=$1" OUTPUT_KNOB="OUTPUT=$2" awk '
        /^zodazi_play: --(frames|output)[: ].*; usage: / {
            sub(/; usage: .*$/, "")
            sub(/^zodazi_play: --frames/, "play: " ENVIRON["FRAMES_KNOB"])
            sub(/^zodazi_play: --output [^:]*/, "play: " ENVIRON["OUTPUT_KNOB"])
        }
        { print; fflush() }'
}

# image_convert ARGS...: ImageMagick's convert, by its own versioned name
# where it has one, since a "convert" earlier on PATH may be another program.
image_convert() {
    local tool
    tool=$(command -v convert-im6.q16 || command -v convert) || fail "ImageMagick's convert is missing (make deps)"
    "$tool" "$@"
}

# start_virtual_screen FOLDER: starts a virtual X screen, 1280x1024 at 24
# bits, and sets virtual_display (":N") and virtual_screen (its process),
# which the caller stops. The server picks a free display number itself and
# writes it into FOLDER once it listens, so that runs started at the same
# time never share a screen.
start_virtual_screen() {
    local file=$1/display _
    rm -f "$file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    virtual_screen=$!
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    [ -s "$file" ] || { kill "$virtual_screen" 2>/dev/null; fail "the virtual screen did not start"; }
    # shellcheck disable=SC2034  # for the scripts that source this
    virtual_display=":$(cat "$file")"
    rm -f "$file"
}

# build_windows_trees ARCH... -- TARGET...: configures the trees of the
# win32 or win64 presets named and builds the targets in each.
build_windows_trees() {
    local arches=() arch
    while [ "$1" != -- ]; do arches+=("$1"); shift; done
    shift
    for arch in "${arches[@]}"; do
        (cd "$zodazi_root" && cmake --preset "$arch" && cmake --build --preset "$arch" --target "$@")
    done
}

# wine_lines PROGRAM ARGUMENTS...: runs a Windows program, its output line
# by line as it comes without the carriage returns that Wine's console
# writes; its exit status. The program writes into a file: a wineserver it
# starts inherits its output and keeps it open for seconds after the
# program has ended, and a pipe would wait for that.
wine_lines() {
    local output program status=0
    output=$(mktemp)
    wine "$@" >"$output" 2>&1 &
    program=$!
    tail -s 0.1 -n +1 -f --pid="$program" "$output" | sed -u 's/\r$//'
    wait "$program" || status=$?
    rm -f "$output"
    return "$status"
}

# The prefix the Windows tests share, and the one for the tests that restart
# its server or change its system.
# shellcheck disable=SC2034  # for the scripts that source this
zodazi_shared_prefix=$zodazi_root/build/wineprefix
# shellcheck disable=SC2034
zodazi_isolated_prefix=$zodazi_root/build/wineprefix-isolated

# wine_env [PREFIX]: Wine's own chatter off, its add-on installers
# suppressed, headless unless ZODAZI_WINE_DISPLAY names an X display.
wine_env() {
    [ $# = 0 ] || export WINEPREFIX=$1
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ -n "${ZODAZI_WINE_DISPLAY:-}" ]; then
        export DISPLAY=$ZODAZI_WINE_DISPLAY
    else
        unset DISPLAY
    fi
}

# wine_errors_through_file: from here on, this script's standard error, and
# that of every Windows program it starts, goes to a file that is copied to
# the real one as it grows, until the script (or the program it becomes by
# exec) has ended. The first program in a prefix starts the prefix's
# wineserver and system processes, and they keep that program's standard
# error open for as long as they run, which is while any other test uses the
# prefix; ctest ends a test only when its output is closed, so it would wait
# for them: a one-second test would last until the shared prefix's last
# program, and time out on a loaded machine.
wine_errors_through_file() {
    local errors
    errors=$(mktemp)
    { tail --pid=$$ -s 0.1 -n +1 -f "$errors"; rm -f "$errors"; } >&2 &
    exec 2>"$errors"
}

# Wine's 64-bit loader: "wine" starts 32-bit programs, and the 64-bit ones
# only by the name of a 64-bit program file.
wine64_loader() {
    dpkg -L wine64 | grep 'wine/wine64$'
}

# The command interpreter of each architecture the prefix has starts: the
# loader finds kernel32 and the registry loads. A prefix left half-made or
# damaged fails this where the tests would only show Wine's raw loader errors.
wine_prefix_boots() {
    local bits loader
    for bits in 64 32; do
        loader=wine
        if [ "$bits" = 64 ]; then
            ! grep -qx '#arch=win32' "$WINEPREFIX/system.reg" 2>/dev/null || continue
            loader=$(wine64_loader)
        fi
        if ! timeout 120 "$loader" cmd /c exit 0 >"$WINEPREFIX.log" 2>&1; then
            echo "$bits-bit: $(tail -n 1 "$WINEPREFIX.log")"
            return 1
        fi
    done
}

wine_prefix_create() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    if ! wine wineboot --init >"$WINEPREFIX.log" 2>&1 || ! wineserver -w; then
        tail -n 20 "$WINEPREFIX.log" >&2
        return 1
    fi
}

# wine_prefix reuse|check: makes the prefix WINEPREFIX names once; later
# calls reuse it. "check" also boots a prefix made earlier. A prefix that does
# not start is rebuilt, once. Serialised, so that test runs can share it.
wine_prefix() {
    local ready=$WINEPREFIX/.zodazi-ready problem
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    # A boot check and a rebuild wait until no test holds the prefix: a test
    # that restarts the server during the check makes a sound prefix look
    # broken, and the rebuild would then delete it under that test.
    if [ ! -f "$ready" ] || [ "$1" = check ]; then
        exec 7>"$WINEPREFIX.in-use"
        flock 7
    fi
    if [ -e "$WINEPREFIX" ] && { [ ! -f "$ready" ] || [ "$1" = check ]; }; then
        if problem=$(wine_prefix_boots); then
            touch "$ready"
        else
            echo "wine-prefix: $WINEPREFIX does not boot ($problem); rebuilding it once" >&2
            rm -f "$ready"
        fi
    fi
    if [ ! -f "$ready" ]; then
        echo "wine-prefix: creating $WINEPREFIX"
        wine_prefix_create || fail "wineboot failed for $WINEPREFIX (log: $WINEPREFIX.log)"
        if ! problem=$(wine_prefix_boots); then
            fail "a fresh $WINEPREFIX does not boot either ($problem): Wine itself is broken;" \
                "'make deps' reinstalls what is missing, 'apt-get install --reinstall wine64 wine32:i386' repairs it"
        fi
        touch "$ready"
    fi
    exec 7>&- 8>&-
}

# wine_take_prefix: holds WINEPREFIX for this script alone (the isolated
# prefix: its users restart its server or change its system) until exit.
wine_take_prefix() {
    exec 9>"$WINEPREFIX.in-use"
    flock 9
}
