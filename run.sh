#!/usr/bin/env bash
# Lastwall set-up and launcher.
#   ./run.sh            install what is missing, build, start the game
#   ./run.sh test       the same set-up, then build and run every test (default and asan)
#   ./run.sh bench      build the release preset and run the benchmarks
#   ./run.sh fuzz [S]   build the fuzz targets (clang) and run each for S seconds (default 60)
#   ./run.sh soak       the long reliability runs: 1,000 kill -9 trials and 50 levels of play
# Any further arguments after `./run.sh` (or `./run.sh play`) go to the game.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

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

cmd=${1:-play}
case "$cmd" in
    test)
        install_packages
        build default
        ctest --preset default -j "$JOBS"
        build asan
        ctest --preset asan -j "$JOBS"
        # Every fuzz target briefly over its seeds and the shipped files: a new crash fails.
        install_packages "$ROOT/scripts/fuzz-packages.txt"
        "$ROOT/scripts/fuzz.sh" "${LASTWALL_CI_FUZZ_SECONDS:-10}" "$JOBS"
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
            "$ROOT/build/default/tests/tests_reliability"
        ;;
    bench)
        install_packages
        build release
        for b in "$ROOT"/build/release/bench/bench_*; do [ -x "$b" ] && "$b"; done
        ;;
    play | *)
        [ "$cmd" = play ] && shift || true
        install_packages
        build default
        exec "$ROOT/build/default/lastwall" "$@"
        ;;
esac
