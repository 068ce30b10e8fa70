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
#   setup-failures, inf-failures
#          each way made to fail, or to meet a machine in an unusual state,
#          in a fresh 64-bit prefix: replaced values thousands of characters
#          long and a string without its NUL, a system folder that cannot be
#          written, an older DLL held open, a failure in the second registry
#          view, keys and links under the record, a record missing or naming
#          zodazi, a /D= folder of the user's, an uninstall refused in the
#          second view, an uninstall while the DLL is held then an install
#          then a restart; the .inf without its
#          registration step, and from a folder with a long path
#
# After every step, in every mode: its exit code, and in both views that no
# vidc.YUY2 or vidc.I420 value names zodazi while that view's DLL is missing.
# After a failed install the machine is as before it, after an uninstall
# every planted value is back byte for byte.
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

# The driver keys of a view, every value as its type and bytes, in one order.
driver_keys() {
    local client=$client64
    [[ $arch == 64 ]] || client=$client32
    { wine "$client" dump "${drivers#HKLM\\}" "$1" | sed 's/^/Drivers32 /'
        wine "$client" dump "${descriptions#HKLM\\}" "$1" | sed 's/^/drivers.desc /'; } | tr -d '\r' | sort
}

# The DLL of a view's programs.
view_dll() {
    if [[ $arch == 64 && $1 == 32 ]]; then echo "$windows/syswow64/zodazi.dll"; else echo "$windows/system32/zodazi.dll"; fi
}

# The invariant every step keeps, whatever it did: no view's vidc.YUY2 or
# vidc.I420 names zodazi (in any spelling) while that view's DLL is missing.
check_invariant() {
    local view
    for view in "${views[@]}"; do
        if registry "$view" | grep -qiE '^Drivers32 vidc\.(YUY2|I420)=[^ ]* .*zodazi'; then
            [[ -f $(view_dll "$view") ]] || fail "$1: the $view-bit view names zodazi.dll, which is missing"
        fi
    done
}

# run_step ok|failed|any LABEL COMMAND: runs the command (eval'd), checks
# that it exits 0 (ok) or not (failed) and that the invariant holds after
# it. "any" is for rundll32, whose exit code says nothing of the .inf's.
run_step() {
    local expect=$1 label=$2 status=0
    eval "$3" || status=$?
    echo "check-install: $mode: $label: exit $status"
    if [[ $expect == ok ]]; then
        [[ $status == 0 ]] || fail "$label: exit code $status"
    elif [[ $expect == failed ]]; then
        [[ $status != 0 ]] || fail "$label: exit code 0 for an install or uninstall that did not complete"
    fi
    check_invariant "$label"
}

show_registry() {
    local view
    for view in "${views[@]}"; do
        echo "registry $1, $view-bit view:"
        registry "$view" | cut -c 1-150 | sed 's/^/    /'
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

# check_installed LABEL planted|nothing|other: the record holds the vendor's
# decoders, nothing, or values of the case's own.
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
        elif [[ $2 == nothing ]]; then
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
    local now
    reg_add "$drivers" "vidc.$2" REG_SZ "other$1.dll" "$1"
    reg_add "$descriptions" "other$1.dll" REG_SZ "Other Decoder" "$1"
    now=$(driver_keys "$1")
    expected[$1]=$( (grep -v "^Drivers32 vidc\.$2=" <<<"${expected[$1]}"
        grep -E "^(Drivers32 vidc\.$2|drivers\.desc other$1\.dll)=" <<<"$now") | sort)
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
    run_step ok "install" "$install"
    check_installed "installed, $previous before" "$previous"
    [[ -z $checks ]] || eval "$checks installed $previous"
    first=$(record_lines)
    run_step ok "the second install" "$install"
    check_installed "installed again" "$previous"
    [[ $(record_lines) == "$first" ]] || fail "installing again changed the record of what zodazi replaced"
    if [[ $takeover == taken ]]; then
        take_over "${views[0]}" I420
        [[ $arch == 32 ]] || take_over 32 YUY2
        show_registry "another driver took over"
    fi
    # No waiting: the line returns when its work is done.
    run_step ok "uninstall" "$uninstall"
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
# "rem Windows: ...", "rem 64-bit Windows: ..." or "rem 32-bit Windows: ..."
# line and the commands under it, each block on one line, commands joined by
# a tab. A block whose mark goes on "the check" holds check lines; the others
# an install and an uninstall line.
command_blocks() {
    marked_blocks '# Wine, |rem Windows: |rem 64-bit Windows: |rem 32-bit Windows: ' "$1"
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
        "rem 32-bit Windows: "*) kind=32 shell=cmd ;;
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

# --- Failures and unusual machines -------------------------------------

# Everything a failed step must leave as it was: each view's driver keys,
# byte for byte, and zodazi's keys; the DLLs, the install folder and any
# file of the user's there.
machine_state() {
    local view file
    for view in "${views[@]}"; do
        driver_keys "$view" | sed "s/^/$view-bit /"
        # A key's unset default value, which reg lists, is no value.
        registry "$view" | grep -E '^(Replaced|Uninstall) ' | grep -v '^[A-Za-z.]* (Default)=' |
            sed "s/^/$view-bit /" || true
        ! wine reg query "$product" "/reg:$view" >/dev/null 2>&1 || echo "$view-bit view: $product"
    done
    for file in "$windows"/system32/zodazi* "$windows"/syswow64/zodazi* "$program_dir"/* "${user_dir:-/nonexistent}"/*; do
        [[ ! -e $file ]] || echo "file ${file#"$WINEPREFIX"/} $(sha256sum <"$file" | cut -c1-16)"
    done
}

# What the closing note shows of a case: the registry and the files.
show_state() {
    show_registry "$1"
    echo "files $1:"
    machine_state | grep '^file ' | sed 's/^file /    /' || echo "    no zodazi file"
}

# fails_cleanly failed|any LABEL COMMAND: a step that must fail, and change
# nothing; "failed": say so by its exit code (run_step has "any").
fails_cleanly() {
    local before
    before=$(machine_state)
    run_step "$1" "$2" "$3"
    if ! diff <(echo "$before") <(machine_state) >&2; then
        fail "$2: failed, but changed the machine (above: < before, > now)"
    fi
    show_state "after $2"
}

# locked KEY VIEW STEP...: the step with the key of the view readable only,
# as a user without rights meets it.
locked() {
    local key=${1#HKLM\\} view=$2
    shift 2
    wine "$client64" lock "$key" "$view" || fail "could not lock $key"
    "$@"
    # The step may have deleted the key.
    wine "$client64" unlock "$key" "$view" || true
}

# fails_read_only failed|any LABEL COMMAND: the step with the 32-bit
# programs' system folder read-only, for root too.
fails_read_only() {
    chattr +i "$windows/syswow64" || fail "chattr +i: the file system cannot make a folder read-only"
    cleanups=("chattr -i '$windows/syswow64'" "${cleanups[@]}")
    fails_cleanly "$@"
    chattr -i "$windows/syswow64"
}

# A new case: the vendor's decoders and the foreign driver, nothing of
# zodazi's; `expected` keeps the driver keys an uninstall must give back.
fresh_case() {
    local view
    echo "check-install: $mode: --- $1"
    reset_prefix
    plant_foreign
    plant_previous
    for view in "${views[@]}"; do expected[$view]=$(driver_keys "$view"); done
}

# hold FILE: a program holds the file open without sharing, as Windows
# holds a loaded DLL, until release.
hold() {
    held_marker=$out/held
    rm -f "$held_marker"
    wine "$client64" hold "$(winepath -w "$1")" "$(winepath -w "$held_marker")" &
    held_pid=$!
    local i
    for ((i = 0; i < 200; i++)); do [[ -e $held_marker ]] && return 0; sleep 0.05; done
    fail "the holding program did not open $1"
}

release() {
    rm -f "$held_marker"
    wait "$held_pid" || fail "the holding program failed"
}

# Windows restarting: the prefix boots again, and carries out the renames
# and deletions scheduled for then.
restart() {
    wineserver -k
    wine cmd /c exit >/dev/null 2>&1 || true
    wineserver -p >/dev/null 2>&1 9>&- || true
}

pending_renames() {
    wine reg query 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
        tr -d '\r' | grep PendingFileRenameOperations || true
}

# The expected driver keys of a view less zodazi's values, where what they
# replaced was not known and nothing comes back.
expect_not_given_back() {  # VIEW NAME...
    local view=$1 name
    shift
    for name in "$@"; do expected[$view]=$(grep -v "^Drivers32 $name=" <<<"${expected[$view]}" || true); done
}

# The line of a check program on what uninstalling gives back.
expect_check_line() {  # BITS LINE
    local output
    output=$(cd "$release" && wine "./zodazi-check$1.exe" 2>&1 | tr -d '\r') || true
    grep -qxF "$2" <<<"$output" || { printf '%s\n' "$output" >&2; fail "zodazi-check$1 lacks '$2'"; }
}

utf16_hex() { printf '%s' "$1" | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n'; }

check_setup_failures() {
    declare -A expected
    local long log line view users user_dir=""
    local setup_line="wine '$setup' /S" uninstall_line="wine 'C:\\Program Files\\zodazi\\uninstall.exe' /S"

    fresh_case "replaced values 2,000 characters long, a string without its NUL"
    long="C:\\$(printf 'p%.0s' {1..1990}).dll"
    reg_add "$drivers" vidc.YUY2 REG_SZ "$long" 64
    reg_add "$descriptions" "$long" REG_SZ "$(printf 'D%.0s' {1..2000})" 64
    wine "$client64" set "${drivers#HKLM\\}" vidc.I420 1 "$(utf16_hex unterminated.dll)" 32
    for view in "${views[@]}"; do expected[$view]=$(driver_keys "$view"); done
    run_step ok "the setup over long values" "$setup_line"
    check_installed "installed over long values" other
    log=$(tr -d '\r' <"$program_dir/install.log")
    printf '%s\n' "$log" | sed 's/^/    /'
    [[ $(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$log") -le 200 ]] ||
        fail "install.log has a line longer than 200 characters"
    grep -qE '^  64-bit programs, YUY2: D{61}\.\.\. \(C:\\p{58}\.\.\.\)$' <<<"$log" ||
        fail "install.log does not name the long decoder, cut with ..."
    grep -qxF "  32-bit programs, I420: unterminated.dll" <<<"$log" || fail "install.log lacks the 32-bit I420 decoder"
    run_step ok "uninstall" "$uninstall_line"
    check_removed "uninstalled: the long values and the string without its NUL back byte for byte"
    wine reg delete "$descriptions" /v "$long" /f /reg:64 >/dev/null

    fresh_case "a system folder that cannot be written"
    fails_read_only failed "the setup with syswow64 read-only" "$setup_line"
    fails_read_only failed "the registration step's printed line with syswow64 read-only" \
        "(cd '$release' && wine zodazi-register64.exe install 64 32)"

    fresh_case "an older zodazi.dll held open without sharing"
    cp "$release/zodazi32.dll" "$windows/syswow64/zodazi.dll"
    printf 'older' >>"$windows/syswow64/zodazi.dll"
    hold "$windows/syswow64/zodazi.dll"
    fails_cleanly failed "the setup while the older DLL is held" "$setup_line"
    release
    rm -f "$windows/syswow64/zodazi.dll"

    fresh_case "a failure in the second registry view"
    wine "$client64" volatile 'Software\zodazi' 32 || fail "could not make a volatile key"
    fails_cleanly failed "the setup failing in the 32-bit view" "$setup_line"
    wine reg delete "$product" /f /reg:32 >/dev/null

    fresh_case "the setup unable to write its entry in the installed programs"
    # An entry key without values that this user may only read.
    wine reg add "$programs" /f /reg:64 >/dev/null
    locked "$programs" 64 fails_cleanly failed "the setup refused its entry" "$setup_line"
    wine reg delete "$programs" /f /reg:64 >/dev/null 2>&1 || true

    fresh_case "an uninstall refused in the second registry view"
    run_step ok "the setup" "$setup_line"
    locked "$drivers" 32 fails_cleanly failed "uninstall refused in the 32-bit view" "$uninstall_line"
    check_installed "still installed after the refused uninstall" planted
    run_step ok "uninstall run again, allowed" "$uninstall_line"
    check_removed "uninstalled"

    fresh_case "keys under the record"
    run_step ok "the setup" "$setup_line"
    wine reg add "$record\\Sub" /v planted /d x /f /reg:64 >/dev/null
    wine reg add "$product\\Other\\Deeper" /f /reg:32 >/dev/null
    run_step ok "uninstall with keys under the record" "$uninstall_line"
    check_removed "uninstalled with keys under the record"

    fresh_case "an earlier hand install naming zodazi by its path"
    cp "$release/zodazi64.dll" "$windows/system32/zodazi.dll"
    reg_add "$drivers" vidc.I420 REG_SZ 'C:\Windows\System32\zodazi.dll' 64
    for view in "${views[@]}"; do expected[$view]=$(driver_keys "$view"); done
    run_step ok "the setup over zodazi named by its path" "$setup_line"
    tr -d '\r' <"$program_dir/install.log" | grep -qxF "  64-bit programs, I420: not known (no record of it)" ||
        fail "install.log does not say what zodazi replaced for I420 is not known"
    expect_check_line 64 "    uninstalling zodazi: what it replaced for I420 is not known (no record)"
    run_step ok "uninstall" "$uninstall_line"
    expect_not_given_back 64 vidc.I420
    check_removed "uninstalled: zodazi's path not given back"

    fresh_case "a record missing"
    run_step ok "the setup" "$setup_line"
    wine reg delete "$product" /f /reg:64 >/dev/null
    expect_check_line 64 "    uninstalling zodazi: what it replaced for YUY2 is not known (no record)"
    run_step ok "uninstall without a record" "$uninstall_line"
    expect_not_given_back 64 vidc.YUY2 vidc.I420
    check_removed "uninstalled without a record in the 64-bit view"

    fresh_case "a record that is a link into Drivers32"
    run_step ok "the setup" "$setup_line"
    wine reg delete "$record" /f /reg:64 >/dev/null
    wine "$client64" link 'Software\zodazi\Replaced' \
        '\Registry\Machine\Software\Microsoft\Windows NT\CurrentVersion\Drivers32' 64 || fail "could not make a link"
    run_step ok "uninstall through a linked record" "$uninstall_line"
    expect_not_given_back 64 vidc.YUY2 vidc.I420
    check_removed "uninstalled with a linked record: Drivers32 kept"

    fresh_case "/D= a folder of the user's"
    user_dir=$WINEPREFIX/drive_c/UserFiles
    mkdir -p "$user_dir"
    for line in INSTALL.txt LICENSE.txt install.log; do echo "the user's own $line" >"$user_dir/$line"; done
    users=$(cd "$user_dir" && sha256sum -- *)
    run_step ok "the setup into the user's folder" "$setup_line '/D=C:\\UserFiles'"
    [[ $(cd "$user_dir" && sha256sum INSTALL.txt LICENSE.txt install.log) == "$users" ]] ||
        fail "the setup wrote over the user's files"
    [[ -f $user_dir/uninstall.exe ]] || fail "no uninstaller in the user's folder"
    show_state "installed into the user's folder"
    run_step ok "uninstall from the user's folder" "wine 'C:\\UserFiles\\uninstall.exe' /S"
    [[ $(cd "$user_dir" && sha256sum -- *) == "$users" ]] ||
        fail "the uninstall took more than its own files from the user's folder: $(ls "$user_dir")"
    check_removed "uninstalled from the user's folder"
    rm -rf "$user_dir"
    user_dir=""

    fresh_case "an uninstall while the DLL is held, an install, a restart"
    run_step ok "the setup" "$setup_line"
    hold "$windows/system32/zodazi.dll"
    run_step ok "uninstall while the 64-bit DLL is held" "$uninstall_line"
    show_state "uninstalled while held"
    pending_renames
    pending_renames | grep -qiF 'C:\windows\System32\zodazi.dll' || fail "no deletion at restart of the held DLL"
    ! pending_renames | grep -qi sysnative || fail "a deletion at restart names Sysnative"
    fails_cleanly failed "the setup while the DLL is still held" "$setup_line"
    release
    run_step ok "the setup once it is no longer held" "$setup_line"
    ! pending_renames | grep -qiE 'zodazi\.dll([^.]|$)' || fail "the install left the deletion of zodazi.dll at restart"
    restart
    check_installed "installed, after the restart" planted
    run_step ok "uninstall" "$uninstall_line"
    check_removed "uninstalled"
}

# inf_in FOLDER SECTION: the .inf of a folder through the 64-bit rundll32.
inf_in() {
    local system_rundll32='C:\windows\sysnative\rundll32.exe'
    (cd "$1" && wine cmd /c "$system_rundll32 setupapi.dll,InstallHinfSection $2 132 .\\zodazi.inf")
}

# Either wholly installed or as before the install: rundll32 says nothing
# of which, so the machine is looked at.
whole_or_nothing() {  # LABEL STATE-BEFORE
    local view
    if [[ $(machine_state) == "$2" ]]; then
        echo "check-install: $mode: $1: nothing was changed"
        return 0
    fi
    check_installed "$1" planted
}

check_inf_failures() {
    declare -A expected
    local before partial deep view

    fresh_case "the .inf without its registration step"
    partial=$out/partial
    rm -rf "$partial"
    cp -r "$release" "$partial"
    rm "$partial"/zodazi-register*.exe
    fails_cleanly any "the .inf install without its step" "inf_in '$partial' DefaultInstall"
    run_step any "the .inf install" "inf_in '$release' DefaultInstall"
    check_installed "installed by the whole folder's .inf" planted
    fails_cleanly any "the .inf uninstall without its step" "inf_in '$partial' DefaultUninstall"
    check_installed "still installed after the uninstall without its step" planted
    run_step any "the .inf uninstall" "inf_in '$release' DefaultUninstall"
    check_removed "uninstalled by the whole folder's .inf"

    fresh_case "the .inf from a folder with a path of more than 238 characters"
    deep=$out/$(printf 'd%.0s' {1..120})/$(printf 'e%.0s' {1..120})
    mkdir -p "$deep"
    cp -r "$release" "$deep/"
    before=$(machine_state)
    run_step any "the .inf install from the long path" "inf_in '$deep/$(basename "$release")' DefaultInstall"
    whole_or_nothing "the .inf install from the long path" "$before"
    run_step any "the .inf uninstall from the long path" "inf_in '$deep/$(basename "$release")' DefaultUninstall"
    check_invariant "the .inf uninstall from the long path"
    run_step any "the .inf uninstall" "inf_in '$release' DefaultUninstall"
    check_removed "uninstalled"

    fresh_case "the .inf uninstall refused in the second registry view"
    run_step any "the .inf install" "inf_in '$release' DefaultInstall"
    locked "$drivers" 32 fails_cleanly any "the .inf uninstall refused in the 32-bit view" "inf_in '$release' DefaultUninstall"
    check_installed "still installed after the refused uninstall" planted
    run_step any "the .inf uninstall, allowed" "inf_in '$release' DefaultUninstall"
    check_removed "uninstalled"

    fresh_case "the .inf with a system folder that cannot be written"
    fails_read_only any "the .inf install with syswow64 read-only" "inf_in '$release' DefaultInstall"
}

make_release
case $mode in
    inf) fresh_prefix 64; check_inf ;;
    setup) fresh_prefix 64; check_setup ;;
    text64) check_text 64 ;;
    text32) check_text 32 ;;
    setup-failures) fresh_prefix 64; check_setup_failures ;;
    inf-failures) fresh_prefix 64; check_inf_failures ;;
    *) fail "unknown mode" ;;
esac
echo "check-install: $mode: installed over other decoders, used by both architectures, removed, the machine as before"
