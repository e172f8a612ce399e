#!/usr/bin/env bash
# Builds the fuzz target with the "fuzz" preset and fuzzes for a bounded time:
#   tests/fuzz/run.sh [seconds] [libFuzzer options...]    e.g. run.sh 3600 -fork=12
# The committed corpus is only read: new inputs go to a scratch corpus in the build directory,
# crashes beside it. Exits non-zero when the target crashes or an invariant breaks.
set -euo pipefail

seconds=${1:-60}
[ $# -eq 0 ] || shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
packages=(cmake make clang-14 libclang-rt-14-dev qt6-base-dev)

bash "$root/tools/install-missing.sh" "${packages[@]}"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_handling --parallel "$(nproc)"
build=$(cmake -DPRESET=fuzz -P cmake/preset_build_dir.cmake)

scratch=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$scratch" "$artifacts"
# Every save syncs the file; in memory that costs nothing, and the work files never reach a disk.
work=$(mktemp -d /dev/shm/tarvik-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# -jobs writes its logs into the working directory.
cd "$build"
status=0
TMPDIR=$work "$build/tests/fuzz/fuzz_handling" \
    -max_total_time="$seconds" -max_len=32768 -dict="$here/handling.dict" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$@" "$scratch" "$here/corpus" || status=$?
[ "$status" -eq 0 ] || echo "fuzzing failed ($status): see $artifacts" >&2
exit "$status"
