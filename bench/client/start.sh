#!/usr/bin/env bash
# Process start to the first menu frame, and the idle menu's CPU, on a virtual
# display with no GPU. Usage: bench/client/start.sh BUILD_DIR [RUNS=7] [IDLE_SECONDS=5]
set -euo pipefail
build=${1:?usage: start.sh BUILD_DIR [RUNS] [IDLE_SECONDS]}
exe="$build/bench/client/bench_client_start"
[ -x "$exe" ] || { echo "build $exe first (cmake --build $build --target bench_client_start)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: scripts/install-deps installs it"; exit 1; }
xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "${2:-7}" "${3:-5}" 2> >(grep -v "no audio device" >&2)
