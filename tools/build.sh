#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds Tarvik, then runs it ("run") or its tests ("test").
# TARVIK_PRESET picks a preset of CMakePresets.json (default: "default"; CI uses "ci" and
# "sanitize"; "fuzz" has no program to run, and its test is tests/fuzz/run.sh); TARVIK_CMAKE_ARGS
# adds configure options; TARVIK_JOBS the number of parallel jobs (default: one a core). "run"
# builds the program alone, "test" everything. "windows-test" and "windows-package" are
# tools/build-windows.sh test and package.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "$mode" in
run | test) ;;
windows-test | windows-package) exec bash "$root/tools/build-windows.sh" "${mode#windows-}" ;;
*)
    echo "usage: $0 [run|test|windows-test|windows-package]" >&2
    exit 2
    ;;
esac
preset=${TARVIK_PRESET:-default}
if [ "$preset" = fuzz ]; then
    case "$mode" in
    test) bash "$root/tests/fuzz/run.sh" && exec bash "$root/tests/fuzz/run.sh" settings 20 ;;
    *)
        echo "$0: the fuzz preset builds no program; run it as: TARVIK_PRESET=fuzz $0 test" >&2
        exit 2
        ;;
    esac
fi
packages=(cmake g++ make qt6-base-dev fonts-wine fonts-liberation qt6-translations-l10n)

bash "$root/tools/install-missing.sh" "${packages[@]}"

cd "$root"
# shellcheck disable=SC2086 # the options are meant to split
cmake --preset "$preset" ${TARVIK_CMAKE_ARGS:-}
jobs=${TARVIK_JOBS:-$(nproc)}

case "$mode" in
run)
    # The window only: the test programs are for "test".
    cmake --build --preset "$preset" --parallel "$jobs" --target tarvik
    exec "$(cmake -DPRESET="$preset" -P "$root/cmake/preset_build_dir.cmake")/src/tarvik"
    ;;
test)
    cmake --build --preset "$preset" --parallel "$jobs"
    ctest --preset "$preset" --parallel "$jobs"
    ;;
esac
