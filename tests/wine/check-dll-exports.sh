#!/usr/bin/env bash
# Checks a driver DLL's PE tables: one export, DriverProc at ordinal 1 under
# that plain name, and imports from system DLLs only, the compiler's runtime
# being linked in.
# Usage: check-dll-exports.sh <objdump> <zodazi.dll>
set -euo pipefail
objdump=$1
dll=$2
tables=$("$objdump" -p "$dll")
status=0

# grep finds no line in a table that is missing: that is checked below.
names=$(printf '%s\n' "$tables" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | { grep '^[[:space:]]*\[ *[0-9]' || true; })
slots=$(printf '%s\n' "$tables" | { grep '+base\[' || true; })
if [ "$(printf '%s\n' "$names" | grep -c .)" != 1 ] || ! printf '%s\n' "$names" | grep -q '\] DriverProc$'; then
    echo "$dll: the exported names are not exactly DriverProc:" >&2
    printf '%s\n' "$names" | head -n 5 >&2
    status=1
fi
if [ "$(printf '%s\n' "$slots" | grep -c .)" != 1 ] || ! printf '%s\n' "$slots" | grep -q '+base\[ *1\]'; then
    echo "$dll: the export address table is not exactly ordinal 1:" >&2
    printf '%s\n' "$slots" | head -n 5 >&2
    status=1
fi

mapfile -t imports < <(printf '%s\n' "$tables" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ "${#imports[@]}" = 0 ]; then
    echo "$dll: no import table found" >&2
    status=1
fi
for name in "${imports[@]}"; do
    case ${name,,} in
        kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | advapi32.dll | user32.dll | winmm.dll | \
            setupapi.dll) ;;
        *)
            echo "$dll: imports $name, which is not a system DLL" >&2
            status=1
            ;;
    esac
done
[ "$status" = 0 ] && echo "$dll: one export (DriverProc @1), imports: ${imports[*]}"
exit "$status"
