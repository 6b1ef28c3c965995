#!/usr/bin/env bash
# Headless play speed: how many times faster than real time the game runs a battle without a
# window. Plays the first level past the tutorial with the wall at its last upgrade, starts
# the first wave at 9 s and lets the crowd beat on the wall; SECONDS of game time (default 60)
# in a data folder of its own. With two binaries they run in alternation (A B A B ...).
#
#   bench/headless_speed.sh LASTWALL [OLD_LASTWALL] [ROUNDS]
#
# Pinned to BENCH_CPU (default: the last core); prints the load average with the figures.
set -euo pipefail
[ $# -ge 1 ] || { sed -n 2,8p "$0"; exit 2; }
new=$1
old=${2:-}
rounds=${3:-3}
game_seconds=${SECONDS_OF_PLAY:-60}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/script.json" <<'EOF'
[{"at": 4.5, "tap": "StartButton"}, {"at": 9.0, "tap": "WaveButton"}]
EOF

run() {  # prints "wall cpu" seconds of one run (cpu: user + system)
    local bin=$1 data=$dir/data-$RANDOM
    mkdir -p "$data"
    local TIMEFORMAT='%R %U %S'
    local t
    t=$({ time taskset -c "$cpu" "$bin" --headless --seconds "$game_seconds" \
              --script "$dir/script.json" --data-dir "$data" --pref IsTutorialFinished=1 \
              --pref WallHealthLevel=30 >/dev/null 2>&1; } 2>&1)
    rm -rf "$data"
    echo "$t" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }

echo "headless speed: $game_seconds s of play, cpu $cpu, $rounds rounds; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$dir/new.txt"
: >"$dir/old.txt"
for ((r = 1; r <= rounds; r++)); do
    if [ -n "$old" ]; then run "$old" >>"$dir/old.txt"; fi
    run "$new" >>"$dir/new.txt"
done
report() {
    local name=$1 file=$2 wall cpu_s
    wall=$(cut -d' ' -f1 "$file" | median)
    cpu_s=$(cut -d' ' -f2 "$file" | median)
    printf '%-4s median %.3f s wall, %.3f s cpu = %.0fx real time by wall, %.0fx by cpu (runs, wall/cpu: %s)\n' \
        "$name" "$wall" "$cpu_s" "$(awk -v s="$game_seconds" -v m="$wall" 'BEGIN { print s / m }')" \
        "$(awk -v s="$game_seconds" -v m="$cpu_s" 'BEGIN { print s / m }')" \
        "$(tr ' \n' '/ ' <"$file" | sed 's/ $//')"
}
if [ -n "$old" ]; then report old "$dir/old.txt"; fi
report new "$dir/new.txt"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
