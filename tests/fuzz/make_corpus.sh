#!/usr/bin/env bash
# Writes the seeds of the handling file's corpus from the small files in tests/data, each behind a
# few control bytes, and the dictionary from the vehicle table, so both follow the data and the
# table. Seeds of other names, made by hand, stay as they are.
#   make_corpus.sh           writes them into tests/fuzz/corpus and tests/fuzz/handling.dict
#   make_corpus.sh --check   writes nothing, and fails if a seed or the dictionary it would write
#                            is not committed as it would write it (ctest runs it so)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
check=no
case "${1:-}" in
"") ;;
--check) check=yes ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
corpus=$here/corpus
dict=$here/handling.dict
if [ "$check" = yes ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    corpus=$work/corpus
    dict=$work/handling.dict
fi

mapfile -t names < <(sed -n '/vehicles{{/,/}};/p' "$root/src/document/field_table.h" \
    | grep -o 'u"[A-Z0-9]*"' | tr -d 'u"')
[ ${#names[@]} -eq 79 ] || { echo "expected 79 vehicles, found ${#names[@]}" >&2; exit 1; }

{
    echo '# The vehicle identifiers, then line ends and separators.'
    for name in "${names[@]}"; do
        echo "\"$name\""
    done
    echo '"\x0d\x0a"'
    echo '"\x0d"'
    echo '"\x0a"'
    echo '"\x09"'
    echo '"  "'
} >"$dict"

# The first vehicle of a file, as its index in the table; 0 when there is none.
vehicle_of() {
    local first index
    first=$(tr '\r\t' '\n ' <"$1" | awk '{ print $1 }' | grep -a -m1 -x -F "${names[@]/#/-e}" || true)
    for index in "${!names[@]}"; do
        [ "${names[$index]}" = "$first" ] && { echo "$index"; return; }
    done
    echo 0
}

# seed NAME FILE CONTROL...: the count of control bytes, the control bytes, then the file.
seed() {
    local name=$1 file=$2 byte
    shift 2
    {
        printf "\\$(printf '%03o' $#)"
        for byte; do
            printf "\\$(printf '%03o' "$byte")"
        done
        cat "$file"
    } >"$corpus/$name"
}

# Control bytes: flags, vehicle, other vehicle, seed, edit count, extra lines, their style,
# one byte per extra line, then three bytes or more per edit.
# Flags: 1 search by name, 2 another vehicle first, 4 that one by name, 8 load under another
# name, 16 pad to the scan limit, 32/64/96 full disk, "Ja", "Nein", 128 remove the target.
# Extra lines: 1/2/4 boat, bike, flying line of the vehicle, 8 all three for the other one,
# 16 in front of the file. Edits 10 and 11 edit an extra value.
seeds_for() {
    local stem=$1 file=$2 small=$3 v other
    v=$(vehicle_of "$file")
    other=$(((v + 1) % 79))
    seed "$stem-plain" "$file" 0 "$v" 0 0 0 0 0
    seed "$stem-edits" "$file" 3 "$v" "$other" 0 3 0 0 0 0 4 6 0 0 7 1 2
    seed "$stem-changed-nein" "$file" $((8 | 96)) "$v" 0 0 1 0 0 2 12 0 1
    seed "$stem-padded" "$file" 16 "$v" 0 150 0 0 0
    seed "$stem-extra" "$file" 1 "$v" "$other" 0 4 $((7 | 8)) 5 2 1 3 2 2 2 \
        10 0 0 1 11 2 17 3 4 10 1 3 5 0 0 4
    seed "$stem-extra-before" "$file" $((2 | 64)) "$v" "$other" 7 3 $((5 | 16)) 6 0 4 \
        10 2 17 6 11 0 13 2 1 10 0 20 2
    [ "$small" = yes ] || return 0
    seed "$stem-disk-full" "$file" 32 "$v" 0 64 1 0 0 1 29 2 128 0 255
    seed "$stem-removed-ja" "$file" $((1 | 64 | 128)) "$v" 0 0 2 0 0 5 29 0 2 0 5 3
}

mkdir -p "$corpus"
for file in "$root"/tests/data/*.cfg; do
    seeds_for "$(basename "$file" .cfg)" "$file" no
done
for file in "$root"/tests/data/locator/*.cfg; do
    seeds_for "locator-$(basename "$file" .cfg)" "$file" yes
done
for dir in "$root"/tests/data/writer/*/; do
    seeds_for "writer-$(basename "$dir")" "$dir/input.cfg" yes
done
if [ "$check" = no ]; then
    echo "$(ls "$corpus" | wc -l) seeds, $(cat "$corpus"/* | wc -c) bytes"
    exit 0
fi
stale=()
cmp -s "$dict" "$here/handling.dict" || stale+=(handling.dict)
for seed in "$corpus"/*; do
    cmp -s "$seed" "$here/corpus/$(basename "$seed")" || stale+=("corpus/$(basename "$seed")")
done
if [ ${#stale[@]} -gt 0 ]; then
    printf 'not committed as made from tests/data: tests/fuzz/%s\n' "${stale[@]}" >&2
    echo "write them with: bash tests/fuzz/make_corpus.sh" >&2
    exit 1
fi
echo "the $(ls "$corpus" | wc -l) seeds made from tests/data and the dictionary are committed"
