#!/usr/bin/env bash
# Lastwall set-up and launcher.
#   ./run.sh            install what is missing, build, start the game
#   ./run.sh test       the same set-up, then build and run every test (default and asan),
#                       and check that a recorded bot run replays alike in both builds
#   ./run.sh bench      install the benchmarks' packages too, build the release preset and run
#                       every benchmark pinned to one core with repetitions (further arguments
#                       go to each benchmark binary, e.g. --benchmark_filter=Battle)
#   ./run.sh fuzz [S]   build the fuzz targets (clang) and run each for S seconds (default 60)
#   ./run.sh soak       the long reliability runs: 1,000 kill -9 trials and 50 levels of play
#   ./run.sh alone [--no-pch] [PATH...]
#                       check that every C++ file compiles on its own, outside the unity
#                       batches (scripts/compile-alone.py; --no-pch: without the precompiled
#                       headers too, only a file's own includes)
#   ./run.sh format     format every C++ file with the root .clang-format
#   ./run.sh docs       draw docs/layers.png (the folders and their includes) again
#   ./run.sh web        build the browser build and serve the page on http://127.0.0.1:8080
#                       (--port N for another port)
# Any further arguments after `./run.sh` (or `./run.sh play`) go to the game.
# LASTWALL_JOBS sets how many compilers and tests run at once (default: every processor).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=${LASTWALL_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "run.sh: LASTWALL_JOBS expects a whole number from 1 up, got '$JOBS'" >&2
    exit 2
fi

install_packages() {
    local list=${1:-$ROOT/scripts/debian-packages.txt}
    local wanted missing=()
    wanted=$(grep -v -E '^\s*(#|$)' "$list")
    for p in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "run.sh: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
}

# The browser build in build/web: the headless runner for node (lastwall_node.js, held against
# the desktop's by a test) and the page in build/web/site. Debian's emscripten needs node to
# find its acorn module.
build_web() {
    install_packages "$ROOT/scripts/web-packages.txt"
    export NODE_PATH=/usr/share/nodejs
    if [ ! -f "$ROOT/build/web/build.ninja" ]; then
        emcmake cmake -S "$ROOT" -B "$ROOT/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=12 >/dev/null
    fi
    cmake --build "$ROOT/build/web" -j "$JOBS"
}

# puppeteer-core at the version tests/e2e/web/package-lock.json pins, for the browser test; it
# drives the installed chromium and downloads no browser.
install_browser_test() {
    local dir=$ROOT/build/browser-test
    # node from Debian comes without npm; a node that brings its own keeps it.
    command -v npm >/dev/null || install_packages <(echo npm)
    if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ] ||
        ! cmp -s "$ROOT/tests/e2e/web/package-lock.json" "$dir/package-lock.json"; then
        mkdir -p "$dir"
        cp "$ROOT/tests/e2e/web/package.json" "$ROOT/tests/e2e/web/package-lock.json" "$dir/"
        PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
    fi
}

# After a step of `./run.sh test`: the time and the processor time (user + system of every
# finished command) the run has used so far, to show where a CI run spends its budget. `times`
# runs in this shell itself: in a subshell it would see no children.
step_done() {
    local file
    file=$(mktemp)
    times >"$file"
    awk -v step="$1" -v wall="$SECONDS" 'END {
        s = 0
        for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
        printf "run.sh test: %s done, %d s in, %.0f CPU-s so far\n", step, wall, s }' "$file"
    rm -f "$file"
}

# Every C++ file of the project, for the formatter.
source_files() {
    git -C "$ROOT" ls-files -- '*.cpp' '*.h' | grep -v '^build/'
}

cmd=${1:-play}
case "$cmd" in
    format)
        install_packages
        source_files | (cd "$ROOT" && xargs clang-format -i)
        ;;
    docs)
        install_packages "$ROOT/scripts/docs-packages.txt"
        python3 "$ROOT/scripts/layer-graph.py"
        ;;
    test)
        install_packages
        # Cheap checks first: one format, and no include against the layers.
        source_files | (cd "$ROOT" && xargs clang-format --dry-run -Werror)
        python3 "$ROOT/scripts/layer-graph.py" --check
        step_done "format and layer checks"
        build default
        step_done "default build"
        build_web
        install_browser_test
        step_done "browser build"
        ctest --preset default -j "$JOBS"
        step_done "default tests"
        build asan
        step_done "asan build (every file on its own)"
        ctest --preset asan -j "$JOBS"
        step_done "asan tests"
        "$ROOT/scripts/replay-across-builds.sh"
        step_done "replay across builds"
        # Every fuzz target briefly over its seeds and the shipped files: a new crash fails.
        install_packages "$ROOT/scripts/fuzz-packages.txt"
        "$ROOT/scripts/fuzz.sh" "${LASTWALL_CI_FUZZ_SECONDS:-10}" "$JOBS"
        step_done "fuzzing"
        ;;
    alone)
        shift
        install_packages
        python3 "$ROOT/scripts/compile-alone.py" --jobs "$JOBS" "$@"
        ;;
    fuzz)
        install_packages
        install_packages "$ROOT/scripts/fuzz-packages.txt"
        "$ROOT/scripts/fuzz.sh" "${2:-60}" 4
        ;;
    soak)
        install_packages
        build default
        LASTWALL_KILL_TRIALS=1000 LASTWALL_SOAK_LEVELS=50 \
            "$ROOT/build/default/tests/tests_e2e_reliability"
        ;;
    bench)
        # One core (BENCH_CPU, default the last), BENCH_REPS repetitions of each benchmark
        # (medians and spread in the output), the load average before and after each binary.
        shift
        install_packages
        install_packages "$ROOT/scripts/bench-packages.txt"
        build release
        cpu=${BENCH_CPU:-$((JOBS - 1))}
        reps=${BENCH_REPS:-5}
        echo "run.sh bench: $(nproc) cpus, pinned to cpu $cpu, $reps repetitions; $(uname -r)"
        for b in "$ROOT"/build/release/bench/bench_*; do
            [ -x "$b" ] || continue
            echo "== $(basename "$b"): load average $(cut -d' ' -f1-3 /proc/loadavg)"
            taskset -c "$cpu" "$b" --benchmark_repetitions="$reps" \
                --benchmark_report_aggregates_only=true "$@"
            echo "== $(basename "$b") done: load average $(cut -d' ' -f1-3 /proc/loadavg)"
        done
        ;;
    web)
        # The page on a local server: ./run.sh web [--port N]
        shift
        port=8080
        while [ $# -gt 0 ]; do
            case "$1" in
                --port) port=${2:?--port needs a number}; shift 2 ;;
                --port=*) port=${1#--port=}; shift ;;
                *) echo "run.sh web: unknown option $1 (only --port N)" >&2; exit 2 ;;
            esac
        done
        if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
            echo "run.sh web: --port expects a number 1..65535, got '$port'" >&2
            exit 2
        fi
        build_web
        exec python3 "$ROOT/scripts/web-serve.py" "$ROOT/build/web/site" --port "$port"
        ;;
    play | *)
        [ "$cmd" = play ] && shift || true
        install_packages
        build default
        exec "$ROOT/build/default/lastwall" "$@"
        ;;
esac
