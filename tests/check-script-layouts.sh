#!/usr/bin/env bash
# scripts/layouts.sh, which make play and make demo read, is what the
# conversion table gives: the generator's output, byte for byte.
# Usage: check-script-layouts.sh <script_layouts tool>
set -euo pipefail
# shellcheck source=SCRIPTDIR/../scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
expected=$("$1")
if [ "$expected" != "$(cat "$zodazi_root/scripts/layouts.sh")" ]; then
    diff <(echo "$expected") "$zodazi_root/scripts/layouts.sh" || true
    fail "scripts/layouts.sh is behind the conversion table: write it afresh with $1 > scripts/layouts.sh"
fi
echo "check-script-layouts: scripts/layouts.sh follows the conversion table"
