#!/usr/bin/env bash
# Checks what the Windows zip must hold besides the program: the licence of each part, the
# LIESMICH.txt that names the Qt version and the licences, and the application manifest inside
# tarvik.exe. Run by tools/build-windows.sh package on the zip it has just written:
#   check-zip.sh ZIP TOP_FOLDER QT_VERSION OBJDUMP
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 ZIP TOP_FOLDER QT_VERSION OBJDUMP" >&2
    exit 2
fi
zip=$1
top=$2
qt_version=$3
objdump=$4

failures=0
fail() {
    echo "check-zip: $*" >&2
    failures=$((failures + 1))
}
member() { unzip -p "$zip" "$top/$1"; }

# Each file, and lines of it that only the right text has, without the spaces around them.
declare -A licences=(
    [Lizenzen/Tarvik-MIT.txt]='MIT License|Copyright (c) 2026 the Tarvik developers'
    [Lizenzen/LGPL-3.0.txt]='GNU LESSER GENERAL PUBLIC LICENSE|Version 3, 29 June 2007'
    [Lizenzen/GPL-3.0.txt]='GNU GENERAL PUBLIC LICENSE|Version 3, 29 June 2007'
    [Lizenzen/LGPL-2.1.txt]='GNU LESSER GENERAL PUBLIC LICENSE|Version 2.1, February 1999'
    [Lizenzen/GCC-Runtime-Library-Exception-3.1.txt]='GCC RUNTIME LIBRARY EXCEPTION|Version 3.1, 31 March 2009|requirements of the license of GCC.'
    [Lizenzen/winpthreads.txt]='Files: mingw-w64-libraries/winpthreads/*|License: expat|Permission is hereby granted, free of charge, to any person obtaining'
    [Lizenzen/Debian/qt6-base.txt]='Upstream-Name: qtbase-everywhere-src'
    [Lizenzen/Debian/gcc-mingw-w64.txt]='GCC RUNTIME LIBRARY EXCEPTION'
    [Lizenzen/Debian/mingw-w64.txt]='Upstream-Name: mingw-w64'
)
for file in "${!licences[@]}"; do
    text=$(member "$file" 2>/dev/null | sed 's/^[[:space:]]*//; s/[[:space:]]*$//') \
        || { fail "the zip lacks $file"; continue; }
    IFS='|' read -ra lines <<<"${licences[$file]}"
    for line in "${lines[@]}"; do
        grep -qxF -- "$line" <<<"$text" || fail "$file lacks the line '$line'"
    done
done
# Not the tests of winpthreads, which the DLL does not hold, nor another library's part.
winpthreads=$(member Lizenzen/winpthreads.txt 2>/dev/null) || true
! grep -q 'tests_pthread\|mingw-w64-headers' <<<"$winpthreads" \
    || fail "Lizenzen/winpthreads.txt holds more than winpthreads"

readme=$(member LIESMICH.txt | tr -d '\r') || fail "the zip lacks LIESMICH.txt"
for text in "Qt $qt_version" '"Lizenzen"' Tarvik-MIT.txt LGPL-3.0.txt GPL-3.0.txt \
    GCC-Runtime-Library-Exception-3.1.txt winpthreads.txt 'qt6-base'; do
    grep -qF -- "$text" <<<"$readme" || fail "LIESMICH.txt does not name $text"
done
! grep -q '@[A-Z_]*@' <<<"$readme" || fail "LIESMICH.txt keeps a placeholder"

# The manifest: a resource of type 24 (RT_MANIFEST) with id 1, the one Windows reads for the
# process, and in it what it must say.
exe=$(mktemp)
trap 'rm -f "$exe"' EXIT
member tarvik.exe >"$exe" || fail "the zip lacks tarvik.exe"
# objdump indents the entries of the type table by three spaces, those of each name table by five.
resources=$("$objdump" -p "$exe" | sed -n '/^The .rsrc Resource Directory section:/,$p')
awk '/^[0-9a-f]+   Entry: ID: / { type = $4 }
    /^[0-9a-f]+     Entry: ID: / && type == "0x000018," && $4 == "0x000001," { found = 1 }
    END { exit !found }' <<<"$resources" || fail "tarvik.exe has no manifest resource:
$resources"
manifest=$(LC_ALL=C tr -d '\r\n' <"$exe" | LC_ALL=C grep -ao '<assembly [^>]*>.*</assembly>' || true)
for text in 'level="asInvoker"' 'uiAccess="false"' \
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' '>PerMonitorV2</dpiAwareness>'; do
    grep -qF -- "$text" <<<"$manifest" || fail "the manifest of tarvik.exe lacks $text"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "check-zip: licences, LIESMICH.txt and the manifest of tarvik.exe as they must be"
