#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset, clang-14) and runs each for SECONDS (default 60),
# at most JOBS targets at a time (default 4). Seeds: the shipped data files and the cases in
# tests/fuzz/seeds/<target>/; the corpus grows in build/fuzz/corpus/<target>/. Every input a
# target crashes on is kept as build/fuzz/crashes/<target>/crash-*, and the run fails.
#   scripts/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${1:-60}
JOBS=${2:-4}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"
BIN=$ROOT/build/fuzz/tests/fuzz
OUT=$ROOT/build/fuzz
D=$ROOT/data

# The shipped files each target starts from.
seeds_for() {
    case "$1" in
        FuzzGameSettings) echo "$D/game_settings.json" ;;
        FuzzCurrencies) echo "$D/currencies.json" ;;
        FuzzUpgrades) echo "$D/upgrades.json" ;;
        FuzzLevelLayout) ls "$D"/levels/level_*.json ;;
        FuzzLevelCatalogue) echo "$D/levels/levels.json" ;;
        FuzzZombies) echo "$D/zombies.json" ;;
        FuzzRemoteConfig | FuzzScript | FuzzKvl | FuzzPrefsStore | FuzzWaves) ;;
    esac
}

targets=()
for t in "$BIN"/Fuzz*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
mkdir -p "$OUT/logs"
run_one() {
    local name=$1 corpus=$OUT/corpus/$1 crashes=$OUT/crashes/$1
    mkdir -p "$corpus" "$crashes"
    for f in $(seeds_for "$name"); do cp -f "$f" "$corpus/shipped-$(basename "$f")"; done
    # The wave target reads its first byte as the choice of reader: 0 a table, 1 the catalogue.
    if [ "$name" = FuzzWaves ]; then
        for f in "$D"/waves/level_*.json; do { printf '\x00'; cat "$f"; } >"$corpus/shipped-$(basename "$f")"; done
        { printf '\x01'; cat "$D/waves/levels.json"; } >"$corpus/shipped-levels.json"
    fi
    local seeds=()
    [ -d "$ROOT/tests/fuzz/seeds/$name" ] && seeds+=("$ROOT/tests/fuzz/seeds/$name")
    "$BIN/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" \
        >"$OUT/logs/$name.log" 2>&1
}
export -f run_one seeds_for
export BIN OUT D ROOT SECONDS_EACH
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {} || { echo "fuzz: {} FAILED (see build/fuzz/logs/{}.log)"; exit 255; }' || status=1
total=0
for name in "${targets[@]}"; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/logs/$name.log" | grep -o '[0-9]*$' | tail -1)
    echo "fuzz: $name ${runs:-?} executions"
    total=$((total + ${runs:-0}))
done
echo "fuzz: $total executions over ${#targets[@]} targets"
rm -rf /dev/shm/lastwall-fuzz-prefs-* 2>/dev/null || true
exit $status
