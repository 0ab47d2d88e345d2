#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests.
#   ./test.sh [--sanitize] [ctest's options, such as -R Economy]
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

preset=release
if [[ ${1:-} == --sanitize ]]; then
    preset=sanitize
    shift
    export LSAN_OPTIONS="suppressions=$root/scripts/leaks.supp:print_suppressions=0"
fi

install_packages test
build "$preset"
cd "$root"
ctest --preset "$preset" --parallel "$(nproc)" "$@"
