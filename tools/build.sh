#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds Tarvik, then runs it ("run"), its tests
# ("test") or the checks of the sources ("check").
# TARVIK_PRESET picks a preset of CMakePresets.json (default: "default"; CI uses "ci" and
# "sanitize"; "fuzz" has no program to run, and its test is tests/fuzz/run.sh); TARVIK_CMAKE_ARGS
# adds configure options; TARVIK_JOBS the number of parallel jobs (default: one a core). "run"
# builds the program alone, "test" everything. "check" runs clang-format over the sources (a
# report; "check --fix" rewrites them instead), clang-tidy (.clang-tidy) over src/ and tests/ on
# the preset's build, and the include-floor check; it fails if any of them finds something.
# "windows-test" and "windows-package" are tools/build-windows.sh test and package.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fix=no
case "$mode" in
run | test) ;;
check)
    case "${2:-}" in
    "") ;;
    --fix) fix=yes ;;
    *)
        echo "usage: $0 check [--fix]" >&2
        exit 2
        ;;
    esac
    ;;
windows-test | windows-package) exec bash "$root/tools/build-windows.sh" "${mode#windows-}" ;;
*)
    echo "usage: $0 [run|test|check [--fix]|windows-test|windows-package]" >&2
    exit 2
    ;;
esac
preset=${TARVIK_PRESET:-default}
if [ "$preset" = fuzz ]; then
    case "$mode" in
    test)
        bash "$root/tests/fuzz/run.sh"
        bash "$root/tests/fuzz/run.sh" settings 20
        bash "$root/tests/fuzz/run.sh" vdf 10
        exec bash "$root/tests/fuzz/run.sh" font 10
        ;;
    *)
        echo "$0: the fuzz preset builds neither the program nor the suites; run it as:" \
            "TARVIK_PRESET=fuzz $0 test" >&2
        exit 2
        ;;
    esac
fi
packages=(cmake g++ make qt6-base-dev fonts-wine fonts-liberation qt6-translations-l10n)
[ "$mode" != check ] || packages+=(git clang-format clang-tidy)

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
check)
    # clang-tidy reads the compile commands and the files that moc makes: the build comes first.
    cmake --build --preset "$preset" --parallel "$jobs"
    build=$(cmake -DPRESET="$preset" -P "$root/cmake/preset_build_dir.cmake")
    failed=()
    sources=('src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp')
    if [ "$fix" = yes ]; then
        git ls-files -z "${sources[@]}" | xargs -0 clang-format -i
    else
        git ls-files -z "${sources[@]}" | xargs -0 clang-format --dry-run --Werror \
            || failed+=(clang-format)
    fi
    # The tests' precompiled headers are GCC's, which clang cannot read: clang-tidy reads every
    # source as it stands, with the headers it includes itself.
    tidy=$build/clang-tidy
    mkdir -p "$tidy"
    sed -E 's# -include [^ ]*/cmake_pch\.hxx##g; s# -Winvalid-pch##g' \
        "$build/compile_commands.json" >"$tidy/compile_commands.json"
    echo "clang-tidy over src/ and tests/, $jobs at a time"
    run-clang-tidy -p "$tidy" -quiet -j "$jobs" "$root/src/" "$root/tests/" >"$tidy/log" 2>&1 \
        || { cat "$tidy/log"; failed+=(clang-tidy); }
    bash "$root/tools/check-includes.sh" "$root/src" || failed+=(include-floors)
    if [ ${#failed[@]} -gt 0 ]; then
        echo "check failed: ${failed[*]}" >&2
        [ "$fix" = yes ] || echo "clang-format rewrites the files with: $0 check --fix" >&2
        exit 1
    fi
    echo "check passed: clang-format, clang-tidy, include floors"
    ;;
esac
