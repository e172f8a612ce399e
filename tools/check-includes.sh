#!/usr/bin/env bash
# Checks that the folders of src/ include one another only downwards: each folder names the
# folders it may include, so the graph between them has no circle and nothing points upward.
# Each library of src/CMakeLists.txt is made of whole floors; the README's table says which.
#   check-includes.sh [SOURCE_ROOT]   (default: the src/ beside this script's folder)
set -euo pipefail

src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

# From the ground floor up; a folder may include itself and what it names.
declare -A allowed=(
    [files]=""
    [settings]="files"
    [document]="files"
    [tuning]="document settings files"
    [app]="files"
    [ui]="app tuning document settings files"
    [windows]=""
)
main_may="app ui tuning document settings files"

status=0
check() {
    local file=$1 folder=$2 may=$3
    local target
    while IFS= read -r target; do
        [ "$target" = "$folder" ] && continue
        case " $may " in
        *" $target "*) ;;
        *)
            echo "${file#"$src"/} includes $target/, which $folder/ may not include" >&2
            status=1
            ;;
        esac
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*"|\1|p' "$file" | sort -u)
}

for dir in "$src"/*/; do
    folder=$(basename "$dir")
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder/ has no floor in $0" >&2
        status=1
        continue
    fi
    while IFS= read -r -d '' file; do
        check "$file" "$folder" "${allowed[$folder]}"
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
for file in "$src"/*.cpp; do
    check "$file" main "$main_may"
done
[ "$status" -eq 0 ] && echo "the folders of src/ include one another only downwards"
exit "$status"
