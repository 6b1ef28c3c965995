#!/usr/bin/env bash
# The same game in both builds: a bot run of the default build is recorded, then the recording
# is replayed with the default and the asan build; every event log and state hash must equal the
# first byte for byte. (The bot's own run under asan is left out: the bot decides from the game's
# state, so a replay that matches shows the same, and BotE2E plays and replays the bot under asan.) Usage: scripts/replay-across-builds.sh [S]
# (S game seconds of play, 75 by default: the first waves, a purchase and the coin drone). Needs build/default and build/asan built.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PLAY=${1:-75}
FRAMES=$((PLAY * 60))
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run NAME BINARY ARGS...: events and the state hash into $tmp/NAME.txt
    local name=$1 bin=$2
    shift 2
    mkdir -p "$tmp/$name"
    "$bin" --headless --frames "$FRAMES" --data-dir "$tmp/$name" --events --state-hash "$@" \
        >"$tmp/$name.txt" 2>"$tmp/$name.err" || { cat "$tmp/$name.err" >&2; exit 1; }
}

run bot "$ROOT/build/default/lastwall" --autoplay --record "$tmp/run.json"
run replay "$ROOT/build/default/lastwall" --script "$tmp/run.json"
run replay-asan "$ROOT/build/asan/lastwall" --script "$tmp/run.json"
status=0
for name in replay replay-asan; do
    if ! cmp -s "$tmp/bot.txt" "$tmp/$name.txt"; then
        echo "replay-across-builds: $name differs from the default build's bot run:" >&2
        diff "$tmp/bot.txt" "$tmp/$name.txt" | head -5 >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "replay-across-builds: $PLAY s of bot play, $(wc -l <"$tmp/bot.txt") event lines, state hash $(tail -n 1 "$tmp/bot.txt") the same in all three runs"
exit $status
