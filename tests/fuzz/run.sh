#!/usr/bin/env bash
# Builds a fuzz target with the "fuzz" preset and fuzzes for a bounded time:
#   tests/fuzz/run.sh [settings] [seconds] [libFuzzer options...]    e.g. run.sh 3600 -fork=12
# Without "settings" the target is the handling file's (fuzz_handling), with it the settings
# file's (fuzz_settings). The committed corpus is only read: new inputs go to a scratch corpus
# in the build directory, crashes beside it. Exits non-zero when the target crashes or an
# invariant breaks.
set -euo pipefail

target=handling
if [ "${1:-}" = settings ]; then
    target=settings
    shift
fi
seconds=${1:-60}
[ $# -eq 0 ] || shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
packages=(cmake make clang-14 libclang-rt-14-dev qt6-base-dev)

bash "$root/tools/install-missing.sh" "${packages[@]}"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" --parallel "$(nproc)"
build=$(cmake -DPRESET=fuzz -P cmake/preset_build_dir.cmake)

if [ "$target" = handling ]; then
    corpus=$here/corpus
    options=(-max_len=32768 -dict="$here/handling.dict")
else
    corpus=$here/corpus-settings
    options=(-max_len=4096 -dict="$here/settings.dict")
fi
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
