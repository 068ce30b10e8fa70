#!/usr/bin/env bash
# Installs the release archive into a Wine prefix the ways its install text
# gives, and checks what users rely on: the DLL of each architecture in that
# architecture's system folder, the driver and codec-list values in each
# registry view, clients of both architectures that never call ICInstall
# finding the driver for YUY2 and I420 and decoding with it, and the
# release's check programs saying so; then uninstalls and checks that all of
# it is gone, that the check programs say so, and that another driver's
# values stay. Prints the registry values it saw before and after.
#
# Usage: check-install.sh inf|setup|text scratch-folder client32.exe client64.exe
#   inf    the .inf through the 64-bit rundll32, in the isolated prefix
#   setup  the setup program, silently, in the isolated prefix: refused over
#          a newer version, installed twice, its installed-programs entry,
#          uninstalled
#   text   the command lines of INSTALL.txt run verbatim in fresh 64-bit and
#          32-bit prefixes, the Wine ones in a shell, the Windows ones in the
#          command prompt: each install and uninstall pair, and the check
#          lines after the first install of each prefix and after its
#          uninstall; the README's must be the same lines
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
root=$zodazi_root
mode=$1 out=$2 client32=$3 client64=$4
zodazi_script="$zodazi_script: $mode"
[[ -f $client32 ]] || fail "no 32-bit client at '$client32': build the win32 tree (make win32)," \
    "or point ZODAZI_WIN32_INSTALL_CLIENT at one (the win64 preset does)"

wine_env

drivers='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Drivers32'
descriptions='HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc'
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
    # output nor the prefix's lock: one left behind by a test that died would
    # keep ctest waiting and the next test out of the prefix.
    wineserver -p >/dev/null 2>&1 9>&- || true
}

# "Drivers32 name=data" lines of one registry view.
registry() {
    local key label values
    for label in Drivers32 drivers.desc Uninstall; do
        case $label in
            Drivers32) key=$drivers ;;
            drivers.desc) key=$descriptions ;;
            Uninstall) key=$programs ;;
        esac
        values=$(wine reg query "$key" "/reg:$1" 2>/dev/null) || continue  # no such key
        tr -d '\r' <<<"$values" | awk -F '    ' -v label="$label" '/^    [^ ]/ { print label " " $2 "=" $4 }'
    done
}

show_registry() {
    local view
    for view in "${views[@]}"; do
        echo "registry $1, $view-bit view:"
        registry "$view" | sed 's/^/    /'
    done
}

add_foreign_values() {
    local view
    for view in "${views[@]}"; do
        wine reg add "$drivers" /v vidc.XXXX /d foreign.dll /f "/reg:$view" >/dev/null
        wine reg add "$descriptions" /v foreign.dll /d "Foreign Decoder" /f "/reg:$view" >/dev/null
    done
}

# Whatever an interrupted run or another test left in the isolated prefix.
reset_prefix() {
    local view value
    rm -f "$windows/system32/zodazi.dll" "$windows/syswow64/zodazi.dll"
    rm -rf "$program_dir"
    for view in "${views[@]}"; do
        for value in vidc.YUY2 vidc.I420 vidc.XXXX; do
            wine reg delete "$drivers" /v "$value" /f "/reg:$view" >/dev/null 2>&1 || true
        done
        for value in zodazi.dll foreign.dll; do
            wine reg delete "$descriptions" /v "$value" /f "/reg:$view" >/dev/null 2>&1 || true
        done
        wine reg delete "$programs" /f "/reg:$view" >/dev/null 2>&1 || true
    done
}

machine_is() {  # machine_is file "PE32+ .*x86-64"
    [[ -f $1 ]] && file -b "$1" | grep -q "$2"
}

check_installed() {
    local view state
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
        for line in "Drivers32 vidc.YUY2=zodazi.dll" "Drivers32 vidc.I420=zodazi.dll" \
            "drivers.desc zodazi.dll=$description" "Drivers32 vidc.XXXX=foreign.dll" \
            "drivers.desc foreign.dll=Foreign Decoder"; do
            grep -qxF "$line" <<<"$state" || fail "$1: the $view-bit view lacks $line"
        done
    done
    wine "$client32" present || fail "$1: the 32-bit client"
    [[ $arch == 32 ]] || wine "$client64" present || fail "$1: the 64-bit client"
    run_check_programs installed
}

check_removed() {
    local view state
    echo "check-install: $mode: $1"
    [[ ! -e $windows/system32/zodazi.dll && ! -e $windows/syswow64/zodazi.dll ]] ||
        fail "$1: driver files are left behind"
    [[ ! -e $program_dir ]] || fail "$1: $program_dir is left behind"
    show_registry "$1"
    for view in "${views[@]}"; do
        state=$(registry "$view")
        ! grep -E '^(Drivers32 vidc\.(YUY2|I420)|drivers\.desc zodazi\.dll|Uninstall )' <<<"$state" ||
            fail "$1: values are left behind in the $view-bit view"
        { grep -qxF "Drivers32 vidc.XXXX=foreign.dll" <<<"$state" &&
            grep -qxF "drivers.desc foreign.dll=Foreign Decoder" <<<"$state"; } ||
            fail "$1: another driver's values went with it in the $view-bit view"
    done
    wine "$client32" absent || fail "$1: the 32-bit client"
    [[ $arch == 32 ]] || wine "$client64" absent || fail "$1: the 64-bit client"
    run_check_programs removed
}

# expect_check_verdict installed|removed COMMAND...: runs a check program as
# the command says, in the release folder; installed, it must exit 0 with
# its verdict that the driver works, removed non-zero saying it is not
# installed. Prints the verdict, and everything on failure.
expect_check_verdict() {
    local state=$1 status=0 output verdict
    shift
    output=$(cd "$release" && "$@" 2>&1) || status=$?
    verdict=$(grep '^zodazi-check: ' <<<"$output" || true)
    echo "check-install: $mode: $*: exit $status, ${verdict:-no verdict}"
    if [[ $state == installed && $status == 0 && $verdict == *"is installed for "*" decodes every frame right."* ]] ||
        [[ $state == removed && $status == 1 && $verdict == *"is NOT installed for "* ]]; then
        return 0
    fi
    printf '%s\n' "$output" >&2
    fail "$*: not the verdict of a driver $state"
}

run_check_programs() {
    local bits
    for bits in "${views[@]}"; do
        expect_check_verdict "$1" wine "./zodazi-check$bits.exe"
    done
}

# The uninstaller runs on from a copy of itself after the command returns;
# it removes its folder last.
wait_for_uninstaller() {
    local _
    for _ in $(seq 300); do
        [[ -e $program_dir ]] || return 0
        sleep 0.1
    done
}

check_programs_entry() {
    local state line
    state=$(registry "${views[0]}")
    for line in "Uninstall DisplayName=zodazi video decompressor" "Uninstall DisplayVersion=$version" \
        "Uninstall Publisher=The zodazi developers" \
        "Uninstall UninstallString=\"C:\\Program Files\\zodazi\\uninstall.exe\"" \
        "Uninstall QuietUninstallString=\"C:\\Program Files\\zodazi\\uninstall.exe\" /S"; do
        grep -qxF "$line" <<<"$state" || fail "the installed-programs entry lacks $line"
    done
    grep -qE '^Uninstall EstimatedSize=0x[1-9a-f][0-9a-f]+$' <<<"$state" || fail "no estimated size"
    [[ -f $program_dir/uninstall.exe ]] || fail "no uninstaller in $program_dir"
}

make_release() {
    rm -rf "$out"
    bash "$root/scripts/dist.sh" "$out"
    release=$(ls -d "$out"/zodazi-*/)
    setup=$(ls "$release"zodazi-*-setup.exe)
}

# The isolated prefix, shared with other tests that change it.
use_isolated_prefix() {
    wine_env "$zodazi_isolated_prefix"
    wine_prefix reuse
    wine_take_prefix
    use_prefix "$zodazi_isolated_prefix" 64
    cleanups+=("reset_prefix; wineserver -k")
    reset_prefix
    add_foreign_values
}

check_inf() {
    local system_rundll32='C:\windows\sysnative\rundll32.exe'
    inf() { (cd "$release" && wine cmd /c "$system_rundll32 setupapi.dll,InstallHinfSection $1 132 .\\zodazi.inf"); }
    show_registry "before install"
    inf DefaultInstall
    check_installed "installed with the .inf"
    inf DefaultUninstall
    check_removed "uninstalled with the .inf"
}

check_setup() {
    local status=0
    wine reg add "$programs" /v DisplayVersion /d 99.0.0 /f /reg:64 >/dev/null
    wine "$setup" /S || status=$?
    [[ $status != 0 ]] || fail "installed over a newer version"
    [[ ! -e $windows/system32/zodazi.dll && ! -e $windows/syswow64/zodazi.dll ]] ||
        fail "copied files although a newer version is installed"
    wine reg delete "$programs" /f /reg:64 >/dev/null
    echo "check-install: $mode: refused to install over 99.0.0 (exit code $status)"

    show_registry "before install"
    wine "$setup" /S || fail "the setup program failed"
    check_installed "installed by the setup program"
    check_programs_entry
    wine "$setup" /S || fail "the second install failed"
    check_installed "installed a second time"
    check_programs_entry
    wine 'C:\Program Files\zodazi\uninstall.exe' /S || fail "the uninstaller failed"
    wait_for_uninstaller
    check_removed "uninstalled by the uninstaller"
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

# run_printed_checks PREFIX installed|removed: the check lines that apply to
# a prefix of that architecture, as printed.
run_printed_checks() {
    local mark line kind shell
    while IFS=$'\t' read -r -u 4 mark line; do
        block_prefixes "$mark"
        [[ " $kind " == *" $1 "* ]] || continue
        expect_check_verdict "$2" run_printed "$shell" "$line"
    done 4<<<"$check_blocks"
}

command_prompt_loader() {
    if [[ $arch == 64 ]]; then wine64_loader; else echo wine; fi
}

check_text() {
    local blocks readme_blocks block tag install uninstall extra kind shell prefix checked=""
    blocks=$(command_blocks "$release/INSTALL.txt")
    grep -q '^# Wine, ' <<<"$blocks" || fail "INSTALL.txt marks no Wine command lines"
    grep -q '^rem Windows: ' <<<"$blocks" || fail "INSTALL.txt marks no Windows command lines"
    check_blocks=$(grep -E '^[^:]*: the check' <<<"$blocks") || fail "INSTALL.txt marks no check lines"
    readme_blocks=$(command_blocks "$root/README.md")
    [[ -n $readme_blocks ]] || fail "the README marks no command lines"
    while IFS= read -r block; do
        grep -qxF "$block" <<<"$blocks" || fail "the README's lines differ from INSTALL.txt's: $block"
    done <<<"$readme_blocks"

    mkdir -p "$out/prefixes"
    cleanups+=("WINEPREFIX='$out/prefixes/64' wineserver -k; WINEPREFIX='$out/prefixes/32' wineserver -k; rm -rf '$out/prefixes'")
    # Read from fd 3: Wine programs in the loop may read standard input.
    while IFS=$'\t' read -r -u 3 tag install uninstall extra; do
        [[ $tag != *": the check"* ]] || continue
        [[ -n $install && -n $uninstall && -z ${extra:-} ]] || fail "not an install and an uninstall line: $tag"
        block_prefixes "$tag"
        for prefix in $kind; do
            if [[ ! -f $out/prefixes/$prefix/system.reg ]]; then
                WINEARCH=win$prefix bash "$root/scripts/wine-prefix.sh" "$out/prefixes/$prefix" >/dev/null
            fi
            use_prefix "$out/prefixes/$prefix" "$prefix"
            add_foreign_values
            show_registry "before install"
            run_printed "$shell" "$install" || fail "$install"
            check_installed "$prefix-bit prefix, installed as printed"
            [[ " $checked " == *" $prefix "* ]] || run_printed_checks "$prefix" installed
            run_printed "$shell" "$uninstall" || fail "$uninstall"
            wait_for_uninstaller
            check_removed "$prefix-bit prefix, uninstalled as printed"
            [[ " $checked " == *" $prefix "* ]] || run_printed_checks "$prefix" removed
            checked+=" $prefix"
        done
    done 3<<<"$blocks"
}

make_release
case $mode in
    inf) use_isolated_prefix; check_inf ;;
    setup) use_isolated_prefix; check_setup ;;
    text) check_text ;;
    *) fail "unknown mode" ;;
esac
echo "check-install: $mode: installed, used by both architectures and removed"
