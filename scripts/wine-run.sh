#!/usr/bin/env bash
# Runs a Windows program in the project's private, headless Wine prefix, with
# Wine's own chatter off and its add-on installers suppressed: the Windows
# trees' test emulator.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

wine_env "$zodazi_shared_prefix"
wine_prefix reuse
wine_errors_through_file
exec wine "$@"
