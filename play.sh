#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game (try --help). Without a display it
# plays a short scripted tour through playtest instead, and says where the pictures are.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_packages play
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    build release academy
    exec "$root/build/release/bin/academy" "$@"
fi

build release playtest
pictures=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-tour-XXXXXX")
echo "There is no display here, so playtest takes a short scripted tour of the game instead."
sed "s|PICTURES|$pictures|g" "$root/tools/playtest/tour.playtest" | "$root/build/release/bin/playtest" "$@" -
echo "The pictures are in $pictures:"
ls "$pictures"
