#!/usr/bin/env bash
# Builds a fuzz target with the "fuzz" preset and fuzzes for a bounded time:
#   tests/fuzz/run.sh [TARGET] [seconds] [libFuzzer options...]    e.g. run.sh 3600 -fork=12
# TARGET is handling (the default: fuzz_handling, the handling file), settings (fuzz_settings,
# the settings file), vdf (fuzz_vdf, Steam's libraryfolders.vdf) or font (fuzz_font, the bitmap
# font that the program outlines, and the cache of its outlines). The committed corpus is only
# read: new inputs go to a scratch corpus in the build directory, crashes beside it. Exits
# non-zero when the target crashes or an invariant breaks. TARVIK_JOBS limits the build's jobs.
set -euo pipefail

target=handling
case "${1:-}" in
handling | settings | vdf | font)
    target=$1
    shift
    ;;
esac
seconds=${1:-60}
[ $# -eq 0 ] || shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
packages=(cmake make clang-14 libclang-rt-14-dev qt6-base-dev)

bash "$root/tools/install-missing.sh" "${packages[@]}"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" --parallel "${TARVIK_JOBS:-$(nproc)}"
build=$(cmake -DPRESET=fuzz -P cmake/preset_build_dir.cmake)

case "$target" in
handling)
    corpus=$here/corpus
    options=(-max_len=32768 -dict="$here/handling.dict")
    ;;
settings)
    corpus=$here/corpus-settings
    options=(-max_len=4096 -dict="$here/settings.dict")
    ;;
vdf)
    corpus=$here/corpus-vdf
    options=(-max_len=4096 -dict="$here/vdf.dict")
    ;;
font)
    corpus=$here/corpus-font
    options=(-max_len=4096 -dict="$here/font.dict")
    ;;
esac
scratch=$build/fuzz-corpus-$target
artifacts=$build/fuzz-artifacts-$target
mkdir -p "$scratch" "$artifacts"
# Every save syncs the file; in memory that costs nothing, and the work files never reach a disk.
work=$(mktemp -d /dev/shm/tarvik-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# -jobs writes its logs into the working directory.
cd "$build"
status=0
TMPDIR=$work "$build/tests/fuzz/fuzz_$target" \
    -max_total_time="$seconds" "${options[@]}" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$@" "$scratch" "$corpus" || status=$?
[ "$status" -eq 0 ] || echo "fuzzing failed ($status): see $artifacts" >&2
exit "$status"
