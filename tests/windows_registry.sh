#!/usr/bin/env bash
# The settings of the Windows build as other programs find them in the registry: under the key
# and with the value names and types of the platform's GetSetting/SaveSetting, checked with
# Wine's own reg.exe. Run by ctest in the Windows build:
#   windows_registry.sh BUILD_DIRECTORY WINE_RUN WINE_PREFIX DLL_DIRECTORIES HELPER
set -euo pipefail

if [ $# -ne 5 ]; then
    echo "usage: $0 BUILD_DIRECTORY WINE_RUN WINE_PREFIX DLL_DIRECTORIES HELPER" >&2
    exit 2
fi
build=$1
wine_run=$2
prefix=$3
dlls=$4
helper=$5

# This writes and deletes registry keys: only in the prefix the build made for itself.
if [ ! -f "$build/CMakeCache.txt" ] || [ "$(realpath -m "$prefix/..")" != "$(realpath "$build")" ]
then
    echo "refused: $prefix is not the Wine prefix of the build in $build" >&2
    exit 1
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
run() { "$wine_run" "$prefix" "$dlls" "$@"; }
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

key='HKEY_CURRENT_USER\Software\VB and VBA Program Settings\GTA Tarvik'
run reg delete "$key" /f >/dev/null 2>&1 || true
trap 'run reg delete "$key" /f >/dev/null 2>&1 || true' EXIT

game='C:\Spiele\Vice City – Kopie\Jörg'
# Grip, top speed, acceleration, damage, centre of mass, brakes: as the batch stores them.
run "$helper" program-settings "$game" '1,5' 250 ' 70' 2 '-0,15' '2,5' \
    || fail "the program could not write its settings"

# reg.exe writes to a pipe in the OEM code page; a character outside it comes out as another.
oem=$(run reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v OEMCP \
    | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p') || true
[ -n "$oem" ] || { fail "no OEM code page"; oem=437; }
query() { run reg query "$@" | tr -d '\r' | iconv -f "CP$oem" -t UTF-8; }

listing=$(query "$key" /s) || fail "reg query finds no $key"
# The dash of the path is the one character that the code page lacks: any one stands for it.
listing_head="
$key\\Multituning
    Beschleunigung    REG_SZ     70
    Bremsstärke    REG_SZ    2,5
    Grip Multiplikator    REG_SZ    1,5
    Höchstgeschwindigkeit    REG_SZ    250
    Massenmittelpunkt Z    REG_SZ    -0,15
    Schadenmultiplikator    REG_SZ    2

$key\\Settings
    GTA Path    REG_SZ    C:\\Spiele\\Vice City "
listing_tail=" Kopie\\Jörg"
[[ $listing == "$listing_head"?"$listing_tail" ]] \
    || fail "reg query shows:$listing
instead of:$listing_head-$listing_tail"

# The exact text, dash and umlauts included, from the export, which is UTF-16.
export_file=$build/windows_registry.reg
rm -f "$export_file"
run reg export "$key" 'Z:'"${export_file//\//\\}" /y >/dev/null || fail "reg export failed"
exported=$(iconv -f UTF-16 -t UTF-8 "$export_file" | tr -d '\r') || true
rm -f "$export_file"
for line in '"GTA Path"="C:\\Spiele\\Vice City – Kopie\\Jörg"' '"Bremsstärke"="2,5"' \
    '"Höchstgeschwindigkeit"="250"' '"Beschleunigung"=" 70"'; do
    grep -qxF -- "$line" <<<"$exported" || fail "the export lacks $line:
$exported"
done

# What another program writes there, the program reads.
run reg add "$key\\Multituning" /v 'Bremsstärke' /t REG_SZ /d '3,5' /f >/dev/null \
    || fail "reg add failed"
run reg add "$key\\Settings" /v 'GTA Path' /t REG_SZ /d 'D:\Spiele\Vice City – Kopie' /f \
    >/dev/null || fail "reg add failed"
read_back=$(run "$helper" program-settings) || fail "the program could not read its settings"
expected_read='D:\Spiele\Vice City – Kopie
1,5
250
 70
2
-0,15
3,5'
[ "$read_back" = "$expected_read" ] \
    || fail "the program read:
$read_back
instead of:
$expected_read"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "registry: key, value names, REG_SZ and text as expected"
