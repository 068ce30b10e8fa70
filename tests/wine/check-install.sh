#!/usr/bin/env bash
# Installs the release archive into fresh Wine prefixes of its own the ways
# its install text gives, as on a user's machine: another vendor's YUY2 and
# I420 decoders registered first in every registry view, as every Windows
# installation has them, beside an unrelated driver. For each way it checks
# what users rely on: the DLL of each architecture in that architecture's
# system folder, zodazi's values and the record of what they replaced in
# each view, clients of both architectures that never call ICInstall finding
# zodazi for YUY2 and I420 and decoding with it, and the release's check
# programs saying so and naming the decoder uninstalling gives back; then,
# installed again, the same record; then, once the uninstall line has
# returned, every file and value of zodazi gone and Drivers32 and
# drivers.desc of every view exactly as before. Prints the registry values
# it saw before, while installed and after.
#
# Usage: check-install.sh inf|setup|text64|text32 scratch-folder client32.exe client64.exe
#   inf    the .inf through the 64-bit rundll32, in a fresh 64-bit prefix:
#          over the vendor's decoders; with another driver taking values
#          over after the install, which the uninstall leaves; on a machine
#          with no decoder before
#   setup  the setup program, silently, in a fresh 64-bit prefix: the same,
#          and refused over a newer version, its installed-programs entry,
#          its log naming the decoders it replaced
#   text64, text32
#          the command lines of INSTALL.txt run verbatim in a fresh 64-bit or
#          32-bit prefix, the Wine ones in a shell, the Windows ones in the
#          command prompt: each install line twice and its uninstall line
#          over the vendor's decoders, and the check lines after the first
#          install and after its uninstall; the README's must be the same
#          lines
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
root=$zodazi_root
mode=$1 out=$2 client32=$3 client64=$4
zodazi_script="$zodazi_script: $mode"
[[ -f $client32 ]] || fail "no 32-bit client at '$client32': build the win32 tree (make win32)," \
    "or point ZODAZI_WIN32_INSTALL_CLIENT at one (the win64 preset does)"

# Each prefix comes later, from use_prefix.
# shellcheck disable=SC2119
wine_env

drivers='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Drivers32'
descriptions='HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc'
product='HKLM\Software\zodazi'
record='HKLM\Software\zodazi\Replaced'
programs='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\zodazi'
version=$(zodazi_version)
description=$(zodazi_description)
cleanups=()
cleanup() {
    local step
    for step in "${cleanups[@]}"; do eval "$step" || true; done
}
trap cleanup EXIT

# Points the Wine commands at a prefix: its folders, its registry views and
# a server that stays up between the many short programs.
use_prefix() {
    export WINEPREFIX=$1
    arch=$2
    windows=$WINEPREFIX/drive_c/windows
    program_dir="$WINEPREFIX/drive_c/Program Files/zodazi"
    views=(32)
    [[ $arch == 64 ]] && views=(64 32)
    # Fails when one is running already. The server gets neither the test's
    # output nor a lock: one left behind by a test that died would keep
    # ctest waiting.
    wineserver -p >/dev/null 2>&1 9>&- || true
}

# fresh_prefix 64|32: a prefix of this run alone, made on first use and
# deleted at the end.
fresh_prefix() {
    local folder=$out/prefix-$1
    if [[ ! -f $folder/system.reg ]]; then
        WINEARCH=win$1 bash "$root/scripts/wine-prefix.sh" "$folder" >/dev/null
        cleanups+=("WINEPREFIX='$folder' wineserver -k; rm -rf '$folder' '$folder'.*")
    fi
    use_prefix "$folder" "$1"
}

# "Drivers32 name=TYPE data" lines of one registry view: the driver keys,
# the record and the installed-programs entry.
registry() {
    local key label values
    for label in Drivers32 drivers.desc Replaced Uninstall; do
        case $label in
            Drivers32) key=$drivers ;;
            drivers.desc) key=$descriptions ;;
            Replaced) key=$record ;;
            Uninstall) key=$programs ;;
        esac
        values=$(wine reg query "$key" "/reg:$1" 2>/dev/null) || continue  # no such key
        tr -d '\r' <<<"$values" | awk -F '    ' -v label="$label" '/^    [^ ]/ { print label " " $2 "=" $3 " " $4 }'
    done
}

# The driver keys of a view, every value, in one order.
driver_keys() {
    registry "$1" | grep -E '^(Drivers32|drivers\.desc) ' | sort
}

show_registry() {
    local view
    for view in "${views[@]}"; do
        echo "registry $1, $view-bit view:"
        registry "$view" | sed 's/^/    /'
    done
}

reg_add() {  # reg_add KEY NAME TYPE DATA VIEW
    wine reg add "$1" /v "$2" /t "$3" /d "$4" /f "/reg:$5" >/dev/null
}

# Another vendor's decoders for both inputs, which the uninstall must give
# back: one name in both views and one a view, one of them an expandable
# string, each with its codec-list entry.
plant_previous() {
    local view
    for view in "${views[@]}"; do
        reg_add "$drivers" vidc.YUY2 REG_SZ "prevyuv$view.dll" "$view"
        reg_add "$descriptions" "prevyuv$view.dll" REG_SZ "Previous YUV Decoder, $view-bit" "$view"
        reg_add "$drivers" vidc.I420 REG_EXPAND_SZ previ420.dll "$view"
        reg_add "$descriptions" previ420.dll REG_SZ "Previous I420 Decoder" "$view"
    done
}

# An unrelated driver, which no install or uninstall may touch.
plant_foreign() {
    local view
    for view in "${views[@]}"; do
        reg_add "$drivers" vidc.XXXX REG_SZ foreign.dll "$view"
        reg_add "$descriptions" foreign.dll REG_SZ "Foreign Decoder" "$view"
    done
}

# What the previous journey left, or an interrupted run.
reset_prefix() {
    local view value
    rm -f "$windows/system32/zodazi.dll" "$windows/syswow64/zodazi.dll"
    rm -rf "$program_dir"
    for view in "${views[@]}"; do
        for value in vidc.YUY2 vidc.I420 vidc.XXXX; do
            wine reg delete "$drivers" /v "$value" /f "/reg:$view" >/dev/null 2>&1 || true
        done
        for value in zodazi.dll foreign.dll "prevyuv$view.dll" previ420.dll "other$view.dll"; do
            wine reg delete "$descriptions" /v "$value" /f "/reg:$view" >/dev/null 2>&1 || true
        done
        wine reg delete "$product" /f "/reg:$view" >/dev/null 2>&1 || true
        wine reg delete "$programs" /f "/reg:$view" >/dev/null 2>&1 || true
    done
}

machine_is() {  # machine_is file "PE32+ .*x86-64"
    [[ -f $1 ]] && file -b "$1" | grep -q "$2"
}

# The record of every view.
record_lines() {
    local view
    for view in "${views[@]}"; do registry "$view" | grep '^Replaced ' || true; done
}

# The record an install keeps of the vendor's decoders in a view.
recorded_previous() {
    printf '%s\n' "Replaced Drivers32\\vidc.YUY2=REG_SZ prevyuv$1.dll" \
        "Replaced drivers.desc\\prevyuv$1.dll=REG_SZ Previous YUV Decoder, $1-bit" \
        "Replaced Drivers32\\vidc.I420=REG_EXPAND_SZ previ420.dll" \
        "Replaced drivers.desc\\previ420.dll=REG_SZ Previous I420 Decoder"
}

# check_installed LABEL planted|nothing
check_installed() {
    local view state line
    echo "check-install: $mode: $1"
    if [[ $arch == 64 ]]; then
        machine_is "$windows/system32/zodazi.dll" 'PE32+ .*x86-64' || fail "$1: no 64-bit driver in system32"
        machine_is "$windows/syswow64/zodazi.dll" 'PE32 .*80386' || fail "$1: no 32-bit driver in syswow64"
    else
        machine_is "$windows/system32/zodazi.dll" 'PE32 .*80386' || fail "$1: no 32-bit driver in system32"
    fi
    show_registry "$1"
    for view in "${views[@]}"; do
        state=$(registry "$view")
        for line in "Drivers32 vidc.YUY2=REG_SZ zodazi.dll" "Drivers32 vidc.I420=REG_SZ zodazi.dll" \
            "drivers.desc zodazi.dll=REG_SZ $description" "Drivers32 vidc.XXXX=REG_SZ foreign.dll" \
            "drivers.desc foreign.dll=REG_SZ Foreign Decoder"; do
            grep -qxF "$line" <<<"$state" || fail "$1: the $view-bit view lacks $line"
        done
        wine reg query "$record" "/reg:$view" >/dev/null 2>&1 || fail "$1: no record in the $view-bit view"
        if [[ $2 == planted ]]; then
            while IFS= read -r line; do
                grep -qxF "$line" <<<"$state" || fail "$1: the $view-bit view's record lacks $line"
            done < <(recorded_previous "$view")
        else
            ! grep -q '^Replaced ' <<<"$state" || fail "$1: a record of decoders where there were none"
        fi
    done
    wine "$client32" present || fail "$1: the 32-bit client"
    [[ $arch == 32 ]] || wine "$client64" present || fail "$1: the 64-bit client"
}

# check_removed LABEL: files and values gone, the driver keys of every view
# as `expected` holds them.
check_removed() {
    local view
    echo "check-install: $mode: $1"
    [[ ! -e $windows/system32/zodazi.dll && ! -e $windows/syswow64/zodazi.dll ]] ||
        fail "$1: driver files are left behind"
    [[ ! -e $program_dir ]] || fail "$1: $program_dir is left behind"
    show_registry "$1"
    for view in "${views[@]}"; do
        if ! diff <(echo "${expected[$view]}") <(driver_keys "$view") >&2; then
            fail "$1: the driver keys of the $view-bit view are not as before the install (above: < before, > now)"
        fi
        ! wine reg query "$product" "/reg:$view" >/dev/null 2>&1 || fail "$1: $product is left in the $view-bit view"
        ! wine reg query "$programs" "/reg:$view" >/dev/null 2>&1 || fail "$1: the installed-programs entry is left"
    done
    wine "$client32" absent || fail "$1: the 32-bit client"
    [[ $arch == 32 ]] || wine "$client64" absent || fail "$1: the 64-bit client"
}

# take_over VIEW FOURCC: another driver registers itself for the input
# while zodazi is installed; the uninstall must leave it.
take_over() {
    reg_add "$drivers" "vidc.$2" REG_SZ "other$1.dll" "$1"
    reg_add "$descriptions" "other$1.dll" REG_SZ "Other Decoder" "$1"
    expected[$1]=$( (grep -v "^Drivers32 vidc\.$2=" <<<"${expected[$1]}"
        echo "Drivers32 vidc.$2=REG_SZ other$1.dll"
        echo "drivers.desc other$1.dll=REG_SZ Other Decoder") | sort)
}

# expect_check_verdict installed|removed planted|nothing COMMAND...: runs a
# check program as the command says, in the release folder; installed, it
# must exit 0 with its verdict that the driver works and name what
# uninstalling gives back, removed non-zero saying it is not installed. Its
# report fits the console a double-click opens, the verdict last. Prints the
# verdict and what it says uninstalling gives back, and everything on
# failure.
expect_check_verdict() {
    local state=$1 previous=$2 status=0 output verdict bits problem="" line
    shift 2
    output=$(cd "$release" && "$@" 2>&1 | tr -d '\r') || status=$?
    output=$(grep -v '^check-install: ' <<<"$output" || true)
    verdict=$(tail -n 1 <<<"$output")
    bits=$(sed -n 's/^zodazi-check [0-9.]*, \([0-9]*\)-bit: .*/\1/p' <<<"$output")
    echo "check-install: $mode: $*: exit $status, $verdict"
    grep '^    uninstalling zodazi ' <<<"$output" || true
    # A line of 80 characters and its newline take two rows of the console.
    [[ $(wc -l <<<"$output") -le 22 ]] || problem="more than 22 lines"
    [[ $(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$output") -le 79 ]] ||
        problem="a line wider than 79 columns"
    if [[ $state == installed ]]; then
        [[ $status == 0 &&
            $verdict == "zodazi-check: zodazi is installed for $bits-bit programs and decodes right." ]] ||
            problem="not the verdict of a driver installed"
        if [[ $previous == planted ]]; then
            for line in "    uninstalling zodazi gives back Previous YUV Decoder, $bits-bit (prevyuv$bits.dll)" \
                "    uninstalling zodazi gives back Previous I420 Decoder (previ420.dll)"; do
                grep -qxF "$line" <<<"$output" || problem="no line '$line'"
            done
        else
            grep -qxF "    uninstalling zodazi leaves no YUY2 decoder: none was registered before it" <<<"$output" ||
                problem="no line saying there is no decoder to give back"
        fi
    elif [[ $status != 1 || $verdict != "zodazi-check: zodazi is NOT installed for $bits-bit programs (above)." ]]; then
        problem="not the verdict of a driver removed"
    fi
    [[ -z $problem ]] && return 0
    printf '%s\n' "$output" >&2
    fail "$*: $problem"
}

run_check_programs() {
    local bits
    for bits in "${views[@]}"; do
        expect_check_verdict "$1" "$2" wine "./zodazi-check$bits.exe"
    done
}

check_programs_entry() {
    local state line
    state=$(registry "${views[0]}")
    for line in "Uninstall DisplayName=REG_SZ zodazi video decompressor" "Uninstall DisplayVersion=REG_SZ $version" \
        "Uninstall Publisher=REG_SZ The zodazi developers" \
        "Uninstall UninstallString=REG_SZ \"C:\\Program Files\\zodazi\\uninstall.exe\"" \
        "Uninstall QuietUninstallString=REG_SZ \"C:\\Program Files\\zodazi\\uninstall.exe\" /S"; do
        grep -qxF "$line" <<<"$state" || fail "the installed-programs entry lacks $line"
    done
    grep -qE '^Uninstall EstimatedSize=REG_DWORD 0x[1-9a-f][0-9a-f]+$' <<<"$state" || fail "no estimated size"
    [[ -f $program_dir/uninstall.exe ]] || fail "no uninstaller in $program_dir"
}

# check_setup_log planted|nothing: the setup program's log names what it
# replaced, and says that uninstalling gives it back.
check_setup_log() {
    local log=$program_dir/install.log line view yuy2 i420
    [[ -f $log ]] || fail "the setup program wrote no $log"
    echo "check-install: $mode: install.log:"
    tr -d '\r' <"$log" | sed 's/^/    /'
    grep -qF "uninstalling zodazi gives them back" "$log" || fail "install.log does not say uninstalling gives back"
    for view in "${views[@]}"; do
        yuy2="Previous YUV Decoder, $view-bit (prevyuv$view.dll)" i420="Previous I420 Decoder (previ420.dll)"
        [[ $1 == planted ]] || yuy2=none i420=none
        for line in "  $view-bit programs, YUY2: $yuy2" "  $view-bit programs, I420: $i420"; do
            tr -d '\r' <"$log" | grep -qxF "$line" || fail "install.log lacks '$line'"
        done
    done
}

# The checks of a setup journey: the check programs, and the log while
# installed.
setup_checks() {
    run_check_programs "$@"
    [[ $1 != installed ]] || check_setup_log "$2"
}

make_release() {
    rm -rf "$out"
    bash "$root/scripts/dist.sh" "$out"
    release=$(ls -d "$out"/zodazi-*/)
    setup=$(ls "$release"zodazi-*-setup.exe)
}

# journey planted|nothing taken|kept INSTALL UNINSTALL [CHECKS]: one machine
# through an install way: the vendor's decoders planted or none, installed,
# installed again, another driver taking a value in each view or not, and
# uninstalled, each step by running INSTALL or UNINSTALL (commands, eval'd);
# CHECKS runs after the first install and the uninstall with "installed" or
# "removed" and the first word.
journey() {
    local previous=$1 takeover=$2 install=$3 uninstall=$4 checks=${5:-} view first
    declare -A expected
    reset_prefix
    plant_foreign
    [[ $previous == nothing ]] || plant_previous
    for view in "${views[@]}"; do expected[$view]=$(driver_keys "$view"); done
    show_registry "before install"
    eval "$install" || fail "$install"
    check_installed "installed, $previous before" "$previous"
    [[ -z $checks ]] || eval "$checks installed $previous"
    first=$(record_lines)
    eval "$install" || fail "the second install: $install"
    check_installed "installed again" "$previous"
    [[ $(record_lines) == "$first" ]] || fail "installing again changed the record of what zodazi replaced"
    if [[ $takeover == taken ]]; then
        take_over "${views[0]}" I420
        [[ $arch == 32 ]] || take_over 32 YUY2
        show_registry "another driver took over"
    fi
    # No waiting: the line returns when its work is done.
    eval "$uninstall" || fail "$uninstall"
    check_removed "uninstalled, $previous before, another driver's value $takeover"
    [[ -z $checks ]] || eval "$checks removed $previous"
}

inf() {
    local system_rundll32='C:\windows\sysnative\rundll32.exe'
    (cd "$release" && wine cmd /c "$system_rundll32 setupapi.dll,InstallHinfSection $1 132 .\\zodazi.inf")
}

check_inf() {
    journey planted kept "inf DefaultInstall" "inf DefaultUninstall" run_check_programs
    journey planted taken "inf DefaultInstall" "inf DefaultUninstall"
    journey nothing kept "inf DefaultInstall" "inf DefaultUninstall" run_check_programs
}

setup_installs() {
    wine "$setup" /S || return 1
    check_programs_entry
}

check_setup() {
    local status=0
    local uninstall="wine 'C:\\Program Files\\zodazi\\uninstall.exe' /S"
    reset_prefix
    wine reg add "$programs" /v DisplayVersion /d 99.0.0 /f /reg:64 >/dev/null
    wine "$setup" /S || status=$?
    [[ $status != 0 ]] || fail "installed over a newer version"
    [[ ! -e $windows/system32/zodazi.dll && ! -e $windows/syswow64/zodazi.dll ]] ||
        fail "copied files although a newer version is installed"
    wine reg delete "$programs" /f /reg:64 >/dev/null
    echo "check-install: $mode: refused to install over 99.0.0 (exit code $status)"

    journey planted kept setup_installs "$uninstall" setup_checks
    journey planted taken setup_installs "$uninstall"
    journey nothing kept setup_installs "$uninstall" setup_checks
}

# The marked command blocks of a text: a "# Wine, <kind> prefix: ...",
# "rem Windows: ..." or "rem 64-bit Windows: ..." line and the commands under
# it, each block on one line, commands joined by a tab. A block whose mark
# goes on "the check" holds check lines; the others an install and an
# uninstall line.
command_blocks() {
    marked_blocks '# Wine, |rem Windows: |rem 64-bit Windows: ' "$1"
}

# Runs a printed line in the release folder: a Wine line in a shell, a
# Windows line from a batch file in the prefix's own command prompt (the
# 64-bit one in a 64-bit prefix, as on 64-bit Windows).
run_printed() {
    local batch
    echo "check-install: $mode: $arch-bit prefix: $2"
    if [[ $1 == shell ]]; then
        (cd "$release" && bash -c "$2")
    else
        batch="$out/printed.bat"
        printf '%s\r\n' "@$2" > "$batch"
        (cd "$release" && "$(command_prompt_loader)" cmd /c "$(winepath -w "$batch")")
    fi
}

# block_prefixes MARK: sets kind (the prefixes a block runs in) and shell
# (how its lines run).
block_prefixes() {
    shell=shell
    case $1 in
        "# Wine, any prefix"*) kind="64 32" ;;
        "# Wine, 64-bit prefix"*) kind=64 ;;
        "# Wine, 32-bit prefix"*) kind=32 ;;
        "rem Windows: "*) kind="64 32" shell=cmd ;;
        "rem 64-bit Windows: "*) kind=64 shell=cmd ;;
        *) fail "unknown kind of prefix: $1" ;;
    esac
}

# run_printed_checks installed|removed planted|nothing: the check lines that
# apply to the prefix's architecture, as printed, in the first journey.
run_printed_checks() {
    local mark line kind shell
    [[ -z $checked ]] || return 0
    while IFS=$'\t' read -r -u 4 mark line; do
        block_prefixes "$mark"
        [[ " $kind " == *" $arch "* ]] || continue
        expect_check_verdict "$1" "$2" run_printed "$shell" "$line"
    done 4<<<"$check_blocks"
}

command_prompt_loader() {
    if [[ $arch == 64 ]]; then wine64_loader; else echo wine; fi
}

# check_text 64|32
check_text() {
    local blocks readme_blocks block tag install uninstall extra kind shell
    checked=""
    blocks=$(command_blocks "$release/INSTALL.txt")
    grep -q '^# Wine, ' <<<"$blocks" || fail "INSTALL.txt marks no Wine command lines"
    grep -q '^rem Windows: ' <<<"$blocks" || fail "INSTALL.txt marks no Windows command lines"
    check_blocks=$(grep -E '^[^:]*: the check' <<<"$blocks") || fail "INSTALL.txt marks no check lines"
    readme_blocks=$(command_blocks "$root/README.md")
    [[ -n $readme_blocks ]] || fail "the README marks no command lines"
    while IFS= read -r block; do
        grep -qxF "$block" <<<"$blocks" || fail "the README's lines differ from INSTALL.txt's: $block"
    done <<<"$readme_blocks"

    # Read from fd 3: Wine programs in the loop may read standard input.
    while IFS=$'\t' read -r -u 3 tag install uninstall extra; do
        [[ $tag != *": the check"* ]] || continue
        [[ -n $install && -n $uninstall && -z ${extra:-} ]] || fail "not an install and an uninstall line: $tag"
        block_prefixes "$tag"
        [[ " $kind " == *" $1 "* ]] || continue
        fresh_prefix "$1"
        journey planted kept "run_printed $shell $(printf '%q' "$install")" \
            "run_printed $shell $(printf '%q' "$uninstall")" run_printed_checks
        checked=yes
    done 3<<<"$blocks"
    [[ -n $checked ]] || fail "INSTALL.txt gives no install lines for a $1-bit prefix"
}

make_release
case $mode in
    inf) fresh_prefix 64; check_inf ;;
    setup) fresh_prefix 64; check_setup ;;
    text64) check_text 64 ;;
    text32) check_text 32 ;;
    *) fail "unknown mode" ;;
esac
echo "check-install: $mode: installed over other decoders, used by both architectures, removed, the machine as before"
