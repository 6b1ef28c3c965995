#!/usr/bin/env bash
# The player bot wins one level on its first try, from the save it had at the start of that
# level when it played the game from an empty save (tests/e2e/bot-saves/level_NN.json, made
# from the balance run in docs/balance.md). The seed is fixed, so the run is the same each time.
#   scripts/bot-level-test.sh LASTWALL SAVE.json
# Exit 0 when the level is won with no death, 1 otherwise.
set -euo pipefail
lastwall=$1
save=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The save's prefs as --pref arguments.
mapfile -t prefs < <(python3 - "$save" <<'PY'
import json, sys
for key, value in json.load(open(sys.argv[1]))["prefs"].items():
    print("--pref")
    print("%s=%s" % (key, value))
PY
)
"$lastwall" --headless --autoplay --levels 1 --seed 1 --data-dir "$work/data" \
    --report "$work/report.json" "${prefs[@]}" >/dev/null 2>"$work/err" || {
    echo "bot-level-test: the run failed:"
    grep -v '^\[info\]' "$work/err" | tail -20
    exit 1
}
python3 - "$work/report.json" "$save" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))["levels"]
if not levels:
    sys.exit("bot-level-test: %s: the bot never played the level" % sys.argv[2])
r = levels[-1]
t = int(r["gameSeconds"])
print("bot-level-test: level %d %s in %d:%02d of game, %d zombies, %d deaths, %d bases lost"
      % (r["level"], "won" if r["won"] else "not won", t // 60, t % 60, r["zombiesKilled"],
         r["deaths"], r["basesLost"]))
if not r["won"] or r["deaths"] != 0 or len(levels) != 1:
    sys.exit("bot-level-test: the level must be won on the first try")
PY
