#!/usr/bin/env bash
# Old against new, in alternation on one core: runs two builds of a benchmark binary
# A B A B ... and prints, per benchmark, the median CPU time of each with its spread
# (lowest-highest) and the ratio new/old, with the load average before and after.
#
#   bench/ab.sh OLD_BINARY NEW_BINARY [ROUNDS] [-- extra benchmark arguments]
#   bench/ab.sh /tmp/old/bench_Tween build/release/bench/bench_Tween 5 -- --benchmark_filter=Update
#
# The core is BENCH_CPU (default: the last one). CPU time, not real time: on a shared machine
# a run that waits for the core loses real time but not CPU time. Each round runs each binary
# once with --benchmark_repetitions=1 (BENCH_MIN_TIME seconds per benchmark, default 0.5).
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n 2,10p "$0"
    exit 2
fi
old=$1
new=$2
shift 2
rounds=5
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    rounds=$1
    shift
fi
[ "${1:-}" = "--" ] && shift
extra=("$@")
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
min_time=${BENCH_MIN_TIME:-0.5}
for b in "$old" "$new"; do
    [ -x "$b" ] || { echo "ab.sh: not an executable: $b" >&2; exit 2; }
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 1; r <= rounds; r++)); do
    for side in old new; do
        bin=$old
        [ $side = new ] && bin=$new
        taskset -c "$cpu" "$bin" --benchmark_format=csv --benchmark_min_time="$min_time" \
            "${extra[@]}" 2>/dev/null | grep -E '^"' >>"$out/$side.csv" || true
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "A/B on cpu $cpu, $rounds rounds (A B A B ...); load average before: $load_before, after: $load_after"
printf '%-58s %24s %24s %8s\n' "benchmark" "old median (range)" "new median (range)" "new/old"
# name,iterations,real_time,cpu_time,time_unit,...
awk -F, '
    function median(list, n,    i, j, t, a) {
        n = split(list, a, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        lo = a[1]; hi = a[n]
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    FNR == 1 { side = (FILENAME ~ /old.csv$/) ? "old" : "new" }
    {
        name = $1; gsub(/"/, "", name)
        if (!(name in seen)) { seen[name] = 1; order[++count] = name }
        times[side, name] = times[side, name] " " $4
        unit[name] = $5
    }
    END {
        for (k = 1; k <= count; k++) {
            name = order[k]
            mo = median(times["old", name]); olo = lo; ohi = hi
            mn = median(times["new", name]); nlo = lo; nhi = hi
            printf "%-58s %10.4g (%.4g-%.4g) %10.4g (%.4g-%.4g) %8.3f  %s\n", name, mo, olo, ohi, mn, nlo, nhi, (mo > 0 ? mn / mo : 0), unit[name]
        }
    }' "$out/old.csv" "$out/new.csv"
