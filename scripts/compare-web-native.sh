#!/usr/bin/env bash
# The browser build's headless runner (under node) and the desktop's play the same game: the
# same seed and script give the same event log, byte for byte. Prints the first event where
# they part.
#   scripts/compare-web-native.sh NATIVE_LASTWALL NODE_JS [SCRIPT] [SECONDS]
# Two runs: a script, and the player bot. Exit 0 when the logs are the same, 1 when they
# differ, 77 when the browser build is absent.
set -euo pipefail
native=$1
nodejs=$2
script=${3:-$(dirname "$0")/../tests/e2e/scripts/boot-play-battle.json}
seconds=${4:-40}
if [ ! -f "$nodejs" ] || ! command -v node >/dev/null; then
    echo "compare-web-native: no browser build at $nodejs (./run.sh test makes it); skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run on both platforms, compared; $1 names it, the rest are the runner's options.
compare() {
    local name=$1
    shift
    mkdir -p "$work/$name/native" "$work/$name/web"
    "$native" "$@" --data-dir "$work/$name/native" >"$work/$name/native.log" 2>"$work/$name/native.err"
    node "$nodejs" "$@" --data-dir "$work/$name/web" >"$work/$name/web.log" 2>"$work/$name/web.err"
    local lines first
    lines=$(wc -l <"$work/$name/native.log")
    if cmp -s "$work/$name/native.log" "$work/$name/web.log"; then
        echo "compare-web-native: $name: the same $lines lines (events and the state hash) on the desktop and under node"
        return 0
    fi
    first=$(cmp "$work/$name/native.log" "$work/$name/web.log" | sed -n 's/.* line \([0-9]*\).*/\1/p')
    first=${first:-$(( $(wc -l <"$work/$name/web.log") + 1 ))}
    echo "compare-web-native: $name: the logs part at line $first of $lines"
    echo "  desktop: $(sed -n "${first}p" "$work/$name/native.log")"
    echo "  node:    $(sed -n "${first}p" "$work/$name/web.log")"
    return 1
}

status=0
# Boot, PLAY and a battle by script; then the player bot playing the first level's waves
# (walks, boxes, the turret, coins, the shops), each ending with the state hash.
compare script --headless --seconds "$seconds" --seed 7 --events --state-hash --script "$script" \
    --pref IsTutorialFinished=1 || status=1
compare bot --headless --autoplay --seconds 120 --seed 7 --events --state-hash || status=1
exit $status
