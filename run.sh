#!/usr/bin/env bash
# Lastwall set-up and launcher.
#   ./run.sh            install what is missing, build, start the game
#   ./run.sh test       the same set-up, then build and run every test (default and asan),
#                       and check that a recorded bot run replays alike in both builds
#   ./run.sh bench      build the release preset and run the benchmarks
#   ./run.sh web        build the browser build and serve the page on http://127.0.0.1:8080
#                       (--port N for another port)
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

# puppeteer-core at the version tests/web/package-lock.json pins, for the browser test; it
# drives the installed chromium and downloads no browser.
install_browser_test() {
    local dir=$ROOT/build/browser-test
    # node from Debian comes without npm; a node that brings its own keeps it.
    command -v npm >/dev/null || install_packages <(echo npm)
    if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ] ||
        ! cmp -s "$ROOT/tests/web/package-lock.json" "$dir/package-lock.json"; then
        mkdir -p "$dir"
        cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$dir/"
        PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
    fi
}

cmd=${1:-play}
case "$cmd" in
    test)
        install_packages
        build default
        build_web
        install_browser_test
        ctest --preset default -j "$JOBS"
        build asan
        ctest --preset asan -j "$JOBS"
        "$ROOT/scripts/replay-across-builds.sh"
        ;;
    bench)
        install_packages
        build release
        for b in "$ROOT"/build/release/bench/bench_*; do [ -x "$b" ] && "$b"; done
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
