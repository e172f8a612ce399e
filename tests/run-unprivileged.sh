#!/usr/bin/env bash
# Runs the tests that have rows about file permissions once more as a user whom permissions bind:
# as root every such row skips itself. Started as root, it runs them as nobody on a copy of the
# test programs and their data; as anyone else, as that user. Every permission row must run, none
# may skip; the count of rows run is printed.
# Usage: tests/run-unprivileged.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Test program and function of every permission row, found by the reason it skips with as root:
# the test function around that line, in the program named after its file. Files and functions
# may move; the reasons stay.
mapfile -t runs < <(
    grep -lE 'QSKIP\("(File permissions do not stop root|This user can read files)' \
        "$here"/test_*.cpp | sort | while read -r source; do
        awk -v program="$(basename "$source" .cpp)" '
            match($0, /^void [A-Za-z_:]+::[A-Za-z_]+\(\)/) {
                name = substr($0, RSTART, RLENGTH); sub(/^.*::/, "", name); sub(/\(\)$/, "", name)
            }
            /QSKIP\("(File permissions do not stop root|This user can read files)/ && !seen[name]++ {
                print program " " name
            }' "$source"
    done
)
if [ "${#runs[@]}" -eq 0 ]; then
    echo "no permission rows found in $here" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp -r "$here/data" "$work/data"
mkdir -m 700 "$work/home" "$work/runtime"
as=()
if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    chown "$(id -u $user):$(id -g $user)" "$work/home" "$work/runtime"
    # All ids nonzero: the kernel drops every capability, the one that overrides file
    # permissions included.
    as=(setpriv --reuid="$(id -u $user)" --regid="$(id -g $user)" --clear-groups --)
else
    user=$(id -un)
fi

executed=0
skipped=0
failed=0
for run in "${runs[@]}"; do
    read -r program function <<< "$run"
    install -m 755 "$build/tests/$program" "$work/$program"
    log=$work/$program.log
    status=0
    (cd "$work" && env -i PATH="$PATH" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        TARVIK_TEST_DATA="$work/data" "${as[@]}" "./$program" "$function" > "$log" 2>&1) \
        || status=$?
    rows_run=$(grep -cE "^(PASS|FAIL!|XFAIL|XPASS) +: .*::$function\(" "$log" || true)
    rows_skipped=$(grep -cE "^SKIP +: .*::$function\(" "$log" || true)
    if [ "$status" -ne 0 ] || [ "$rows_skipped" -ne 0 ] || [ "$rows_run" -eq 0 ]; then
        cat "$log"
        failed=$((failed + 1))
    fi
    echo "$program $function as $user: $rows_run rows run, $rows_skipped skipped"
    executed=$((executed + rows_run))
    skipped=$((skipped + rows_skipped))
done

echo "Permission rows as $user: $executed run, $skipped skipped"
[ "$failed" -eq 0 ]
