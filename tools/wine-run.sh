#!/usr/bin/env bash
# Runs one Windows program under Wine; the Windows build's CMAKE_CROSSCOMPILING_EMULATOR, so
# ctest starts every test through it.
#   wine-run.sh WINE_PREFIX DLL_DIRECTORIES PROGRAM [ARGUMENT...]
# DLL_DIRECTORIES: Unix directories separated by ':', searched for the program's DLLs.
# The prefix is made on first use and belongs to the build, never the user's ~/.wine.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 WINE_PREFIX DLL_DIRECTORIES PROGRAM [ARGUMENT...]" >&2
    exit 2
fi
prefix=$1
dlls=$2
shift 2

export WINEPREFIX=$prefix
export WINEARCH=win64
# Only the loader's errors, which name a missing DLL.
export WINEDEBUG=${WINEDEBUG:--all,err+module}
# No download prompts for Mono and Gecko, which no program here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine links the prefix's profile folders to the Unix home's; this one keeps them inside.
unix_home=$prefix.home

mkdir -p "$unix_home"
{
    # ctest runs tests in parallel: one of them makes the prefix, the others wait for it.
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        HOME=$unix_home timeout 300 wineboot -i >/dev/null 2>&1
        # The registry reaches the disk when the wineserver ends; a later run only updates it.
        HOME=$unix_home timeout 60 wineserver -w || true
    fi
    # Debian's Wine does not look into its own font folder and has no Arial: every Windows font
    # name, MS Shell Dlg of every dialog included, fell to a math font in which Qt's line edits
    # show no text at all. Wine's Tahoma goes into the prefix, and Liberation Sans, Arial's
    # metric twin, stands in for Arial, as fontconfig makes it stand in on Linux.
    if [ ! -f "$prefix/.tarvik-fonts" ]; then
        cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
        HOME=$unix_home timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
            /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null
        : >"$prefix/.tarvik-fonts"
    fi
} 9>"$prefix.lock"

# Wine hides the Unix QT_* variables from Windows programs but passes WINEQT_* on as QT_*.
for name in $(compgen -e); do
    case $name in
    QT_*) export "WINE$name=${!name}" ;;
    esac
done
# Without a console, Qt would send its messages, and Qt Test its whole log, to the debugger.
export WINEQT_FORCE_STDERR_LOGGING=1
# Wine shows the Unix root as drive Z:.
windows_path=
IFS=: read -ra directories <<<"$dlls"
for directory in "${directories[@]}"; do
    windows_path+="${windows_path:+;}Z:${directory//\//\\}"
done
export WINEPATH=$windows_path

# A Windows program that hangs must not hang the caller; Wine's own processes end with it.
exec timeout --kill-after=10 "${TARVIK_WINE_TIMEOUT:-280}" wine "$@"
