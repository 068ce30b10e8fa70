#!/bin/sh
# Installs the release folder with the platform's own INF installer in the
# isolated prefix (installing changes the system folders and the driver
# registry that the other Wine tests use), checks that clients of both
# architectures that never call ICInstall find and use the driver, uninstalls,
# and checks that files, registry values and the driver are gone.
# Usage: check-install.sh scratch-folder client32.exe client64.exe
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1 client32=$2 client64=$3
fail() { echo "check-install: $*" >&2; exit 1; }

export WINEPREFIX="$root/build/wineprefix-isolated" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wine64=$(dpkg -L wine64 | grep 'wine/wine64$')
sh "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
exec 9>"$WINEPREFIX.in-use"
flock 9

rm -rf "$out"
sh "$root/scripts/dist.sh" "$out" >/dev/null
release=$(ls -d "$out"/zodazi-*/)
system64="$WINEPREFIX/drive_c/windows/system32/zodazi.dll"
system32="$WINEPREFIX/drive_c/windows/syswow64/zodazi.dll"
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Drivers32'

registered() { wine reg query "$key" /v vidc.YUY2 "/reg:$1" 2>/dev/null | grep -q 'zodazi\.dll'; }
inf() { (cd "$release" && "$wine64" rundll32 setupapi.dll,InstallHinfSection "$1" 132 '.\zodazi.inf'); }

inf DefaultUninstall  # a run that died half-way may have left an install behind
inf DefaultInstall
file -b "$system64" | grep -q 'PE32+ .*x86-64' || fail "no 64-bit driver in the 64-bit system folder"
file -b "$system32" | grep -q 'PE32 .*80386' || fail "no 32-bit driver in the 32-bit system folder"
registered 64 || fail "the 64-bit registry view does not name the driver"
registered 32 || fail "the 32-bit registry view does not name the driver"
wine "$client32" present || fail "32-bit client"
wine "$client64" present || fail "64-bit client"

inf DefaultUninstall
[ ! -e "$system64" ] && [ ! -e "$system32" ] || fail "uninstall left driver files behind"
! registered 64 && ! registered 32 || fail "uninstall left registry values behind"
wine "$client32" absent || fail "32-bit client after uninstall"
wine "$client64" absent || fail "64-bit client after uninstall"
echo "check-install: installed, used by both architectures and removed"
