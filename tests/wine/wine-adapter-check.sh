#!/usr/bin/env bash
# Checks the driver's display-adapter probe against Wine's own device setup
# services, observed through the 16-bit BI_BITFIELDS layout that a client
# gets: 5-5-5 only when the platform reports a version outside the NT family
# and a present display adapter is the listed one.
#
# Runs in the isolated prefix: the checks register fake display adapters and
# restart the wineserver, which would break the programs of other tests
# running in the shared prefix. Everything added is removed again.
#
# Usage: wine-adapter-check.sh adapter_client.exe zodazi.dll prefix|default|listed|without-list-first
#   prefix              only makes the prefix, once
#   default             the untouched prefix (NT): 5-6-5, and no device
#                       enumeration at all
#   listed              a win98 version with only Wine's adapter: 5-6-5; with a
#                       fake adapter whose first hardware ID is the listed
#                       one: 5-5-5; the same adapter under NT: 5-6-5, no
#                       device enumeration
#   without-list-first  win98, a device without hardware IDs enumerated before
#                       the listed adapter: 5-5-5
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../scripts/lib.sh
source "$(dirname "$0")/../../scripts/lib.sh"
client=$1 dll=$2 scenario=$3
name=$(basename "$client")
zodazi_script="$zodazi_script: $scenario"

wine_env "$zodazi_isolated_prefix"
wine_prefix reuse
# Both architectures' runs share the prefix, from any number of ctest runs.
wine_take_prefix
[ "$scenario" != prefix ] || exit 0

scratch=$(mktemp -d)
enum='HKEY_LOCAL_MACHINE\System\CurrentControlSet\Enum\PCI'
listed_key="$enum\\VEN_1002&DEV_475A&SUBSYS_00001002&REV_01"
without_list_key="$enum\\VEN_1001&DEV_0001&SUBSYS_00000000&REV_00"
app_key="HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$name"

cleanup() {
    wine reg delete "$listed_key" /f >/dev/null 2>&1 || true
    wine reg delete "$without_list_key" /f >/dev/null 2>&1 || true
    wine reg delete "$app_key" /f >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# hex(7) data of a REG_MULTI_SZ in ANSI bytes: each entry and the list
# zero-terminated.
multi_sz() {
    printf '%s\000' "$@" | od -An -v -tx1 | tr -s ' \n' ',,' | sed 's/^,//; s/$/00/'
}

# A present display device. With hardware IDs given they become its
# HardwareID value; without, it has none.
device() {
    key=$1
    shift
    printf '[%s\\00000000]\n' "$key"
    printf '"Class"="Display"\n"ClassGUID"="{4D36E968-E325-11CE-BFC1-08002BE10318}"\n'
    printf '"DeviceDesc"="Zodazi test adapter"\n'
    if [ $# -gt 0 ]; then printf '"HardwareID"=hex(7):%s\n' "$(multi_sz "$@")"; fi
    printf '[%s\\00000000\\Properties\\{540B947E-8B40-45BC-A8A2-6A0B894CBDA2}\\0005]\n' "$key"
    printf '@=hex(ffff0011):01\n\n'
}

import_devices() {
    wine regedit /S "$(winepath -w "$scratch/devices.reg")"
}

set_version() {
    if [ "$1" = nt ]; then
        wine reg delete "$app_key" /f >/dev/null 2>&1 || true
    else
        wine reg add "$app_key" /v Version /d "$1" /f >/dev/null
    fi
}

# expect LAYOUT ENUMERATION: runs the client, which checks the layout, and
# checks from Wine's trace whether the device set was enumerated (yes/no).
expect() {
    WINEDEBUG=-all,trace+setupapi wine "$client" "$(winepath -w "$dll")" "$1" >"$scratch/out" 2>"$scratch/trace" ||
        { cat "$scratch/out" >&2; fail "expected $1 output"; }
    queries=$(grep -c 'trace:setupapi:SetupDiGetClassDevs' "$scratch/trace" || true)
    case "$2" in
        yes) [ "$queries" -gt 0 ] || fail "the driver did not enumerate display devices" ;;
        no) [ "$queries" -eq 0 ] || fail "the driver enumerated display devices under NT" ;;
    esac
    cat "$scratch/out"
}

# Wine drops fake device instances when a freshly started wineserver brings
# up its desktop, so the server is kept running from before the import to
# after the last client. Starting it with an untraced program also keeps the
# services it starts out of the trace.
start_server() {
    wineserver -k 2>/dev/null || true
    # Neither the test's output nor the prefix's lock for the server, which
    # outlives the script if it dies.
    wineserver -p >/dev/null 2>&1 9>&-
    wine reg query 'HKEY_CURRENT_USER\Software\Wine' >/dev/null
}

listed_id='PCI\VEN_1002&DEV_475A&SUBSYS_00001002&REV_01'
printf 'REGEDIT4\n\n' >"$scratch/devices.reg"
case "$scenario" in
    default)
        start_server
        expect 565 no
        ;;
    listed)
        start_server
        set_version win98
        expect 565 yes
        device "$listed_key" "$listed_id" 'PCI\VEN_1002&DEV_475A' >>"$scratch/devices.reg"
        import_devices
        expect 555 yes
        set_version nt
        expect 565 no
        ;;
    without-list-first)
        start_server
        device "$without_list_key" >>"$scratch/devices.reg"
        device "$listed_key" "$listed_id" 'PCI\VEN_1002&DEV_475A' >>"$scratch/devices.reg"
        import_devices
        set_version win98
        expect 555 yes
        ;;
    *)
        fail "unknown scenario"
        ;;
esac
echo "wine-adapter-check: $scenario: passed"
