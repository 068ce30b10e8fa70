#!/usr/bin/env bash
# make lint: shellcheck over every shell script of the project, following
# what each sources.
set -euo pipefail
cd "$(dirname "$0")/.."
shellcheck -x scripts/*.sh tests/*.sh tests/wine/*.sh .ci/run
echo "shellcheck: clean: scripts/, tests/, tests/wine/, .ci/run"
