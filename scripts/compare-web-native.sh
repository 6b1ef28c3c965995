#!/usr/bin/env bash
# The browser build's headless runner (under node) and the desktop's play the same game: the
# same seed and script give the same event log, byte for byte. Prints the first event where
# they part.
#   scripts/compare-web-native.sh NATIVE_LASTWALL NODE_JS [SCRIPT] [SECONDS]
# Exit 0 when the logs are the same, 1 when they differ, 77 when the browser build is absent.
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
mkdir -p "$work/native" "$work/web"
args=(--headless --seconds "$seconds" --seed 7 --events --script "$script" --pref IsTutorialFinished=1)
"$native" "${args[@]}" --data-dir "$work/native" >"$work/native.log" 2>"$work/native.err"
node "$nodejs" "${args[@]}" --data-dir "$work/web" >"$work/web.log" 2>"$work/web.err"
lines=$(wc -l <"$work/native.log")
if cmp -s "$work/native.log" "$work/web.log"; then
    echo "compare-web-native: the same $lines events on the desktop and under node"
    exit 0
fi
first=$(cmp "$work/native.log" "$work/web.log" | sed -n 's/.* line \([0-9]*\).*/\1/p')
first=${first:-$(( $(wc -l <"$work/web.log") + 1 ))}
echo "compare-web-native: the logs part at event $first of $lines"
echo "  desktop: $(sed -n "${first}p" "$work/native.log")"
echo "  node:    $(sed -n "${first}p" "$work/web.log")"
exit 1
