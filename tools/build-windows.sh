#!/usr/bin/env bash
# Cross-builds Tarvik for 64-bit Windows on Debian 12 and runs the whole test suite under Wine
# ("test"); "package" then packs tarvik-<version>-windows-x64.zip, only from a build that passed.
#
# Debian ships no Qt for Windows, so the first run builds qtbase from Debian's own source package
# (the version of the host Qt, whose moc, rcc and uic the cross build uses) into a cache outside
# the clone. Later runs reuse it until the host Qt changes.
set -euo pipefail

mode=${1:-test}
case "$mode" in
test | package) ;;
*)
    echo "usage: $0 [test|package]" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARVIK_WINDOWS_BUILD_DIR:-$root/build-windows}
cache=${TARVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvik}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
jobs=$(nproc)
host_qt_cmake=/usr/lib/x86_64-linux-gnu/cmake

packages=(cmake ninja-build make qt6-base-dev qt6-base-dev-tools xz-utils
          g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          wine wine64 fonts-wine xvfb xauth zip unzip fonts-liberation qt6-translations-l10n)
bash "$root/tools/install-missing.sh" "${packages[@]}"

# Wine starts a wineserver per prefix that outlives the programs; none may outlive this script.
wine_prefix=$build/wine
stop_wine() {
    if [ -d "$wine_prefix" ]; then
        WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
    fi
}
trap stop_wine EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Qt for Windows --------------------------------------------------------------------------

qt_package_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${qt_package_version#*:}
qt_version=${qt_version%%[+-]*}
qt=$cache/qt-$qt_version-mingw-w64

qt_options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=$host_qt_cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    # FEATURE_opengl=OFF breaks the build; direct2d stays on, the windows plugin needs it.
    -DINPUT_opengl=no
)
# A change of the host Qt, of the toolchain or of the options above rebuilds Qt.
qt_recipe=$({
    echo "$qt_package_version"
    printf '%s\n' "${qt_options[@]}"
    cat "$toolchain"
} | sha256sum | cut -d' ' -f1)
qt_stamp=$qt/.tarvik-complete

build_qt() {
    local work=$cache/qt-$qt_version-work
    rm -rf "$work" "$qt"
    mkdir -p "$work"

    # The source package, through a private apt configuration: the machine's own sources, each
    # also as deb-src, with lists of their own; the machine's apt state stays untouched.
    local apt=$work/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\(.*\)/deb \1\ndeb-src \1/p' "$file" >>"$apt/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed 's/^Types:.*/Types: deb deb-src/' "$file" >"$apt/sources.list.d/${file##*/}"
    done
    local apt_private=(-o "Dir::Etc::SourceList=$apt/sources.list"
                       -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                       -o "Dir::State::Lists=$apt/lists"
                       -o "Dir::Cache=$apt/cache")
    # apt's download user cannot enter a root's home; say so rather than be warned each time.
    [ "$(id -u)" -ne 0 ] || apt_private+=(-o "APT::Sandbox::User=root")
    # A third-party source without deb-src fails its part of the update; Debian's is enough.
    apt-get "${apt_private[@]}" update || true
    (cd "$work" && apt-get "${apt_private[@]}" source --download-only "qt6-base=$qt_package_version")
    local tarball
    tarball=$(ls "$work"/qt6-base_*.orig.tar.*)
    mkdir -p "$work/src"
    tar -xf "$tarball" -C "$work/src" --strip-components=1

    # Debian's source lacks the tablet headers that the windows platform plugin includes;
    # Wine's LGPL ones declare the same interface, given two macros of Wine's own headers.
    local wintab=$work/src/src/3rdparty/wintab
    if [ ! -f "$wintab/wintab.h" ]; then
        (cd "$work" && apt-get "${apt_private[@]}" download libwine-dev)
        dpkg-deb -x "$work"/libwine-dev_*.deb "$work/libwine-dev"
        local headers
        headers=$(dirname "$(find "$work/libwine-dev" -path '*/windows/wintab.h' | head -n 1)")
        mkdir -p "$wintab/wine"
        cp "$headers/wintab.h" "$headers/pktdef.h" "$wintab/wine/"
        cat >"$wintab/wintab.h" <<'END'
#ifndef API
#define API WINAPI
#endif
#ifndef DECL_WINELIB_TYPE_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine/wintab.h"
END
        echo '#include "wine/pktdef.h"' >"$wintab/pktdef.h"
    fi

    local started=$SECONDS
    cmake -S "$work/src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$qt" "${qt_options[@]}"
    echo "qtbase configured in $((SECONDS - started)) s"
    started=$SECONDS
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    echo "qtbase built and installed in $((SECONDS - started)) s"

    echo "$qt_recipe" >"$qt_stamp"
    rm -rf "$work"
    # Builds for an earlier host Qt are of no more use.
    local old
    for old in "$cache"/qt-*-mingw-w64; do
        [ "$old" = "$qt" ] || rm -rf "$old"
    done
}

if [ "$(cat "$qt_stamp" 2>/dev/null)" != "$qt_recipe" ]; then
    echo "Building Qt $qt_version for Windows into $qt (once)"
    build_qt
fi

# --- Tarvik ----------------------------------------------------------------------------------

runtime_dlls=()
runtime_dirs=
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    file=$(realpath "$("$triplet-g++-posix" -print-file-name="$dll")")
    [ -f "$file" ] || { echo "MinGW runtime $dll not found" >&2; exit 1; }
    runtime_dlls+=("$file")
    case ":$runtime_dirs:" in
    *":${file%/*}:"*) ;;
    *) runtime_dirs+="${runtime_dirs:+:}${file%/*}" ;;
    esac
done

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$qt" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_qt_cmake" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/tools/wine-run.sh;$wine_prefix;$qt/bin:$runtime_dirs" \
    ${TARVIK_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$jobs"

# The offscreen platform on Windows finds no fonts of Wine's: the tests' text would have no
# width. Its one font folder gets Liberation, metric-compatible with Arial, and the TrueType MS
# Sans Serif, which has the metrics of Windows' own: the fonts of the Linux build.
fonts=$build/test-fonts
rm -rf "$fonts"
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/liberation/*.ttf /usr/share/wine/fonts/ms_sans_serif.ttf "$fonts/"
(cd "$build" && QT_QPA_FONTDIR=$fonts ctest --output-on-failure --parallel "$jobs")

case "$mode" in
test) ;;
package)
    { read -r version; read -r exe; } <"$build/tarvik-package.txt"
    name=tarvik-$version-windows-x64
    stage=$build/package/$name
    rm -rf "$build/package"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
    cp "$exe" "$stage/"
    # Qt's German texts: Debian's file, which the build put beside the program.
    cp "${exe%/*}/translations/qtbase_de.qm" "$stage/translations/"
    cp "$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll "$stage/"
    cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
    if [ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ]; then
        cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    else
        rmdir "$stage/styles"
    fi
    cp "${runtime_dlls[@]}" "$stage/"
    find "$stage" -name '*.exe' -o -name '*.dll' | xargs "$triplet-strip" --strip-unneeded
    # Notepad of every Windows version reads UTF-8 with a byte order mark and CR LF.
    { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/tools/windows/LIESMICH.txt"; } >"$stage/LIESMICH.txt"

    # The packed program must start from its own folder, with no DLL of the build's, and show
    # its window on a display of its own: still running when the timeout ends it. Wine's
    # processes end before the display does, or they would spin on a display that is gone.
    status=0
    # Wine lacks Windows 10's per-monitor DPI calls; Qt's warnings about them are no failure.
    (cd "$stage" && TARVIK_WINE_TIMEOUT=15 QT_LOGGING_RULES='qt.qpa.windows.warning=false' \
        xvfb-run -a sh -c \
            '"$0" "$1" "" "$2"; status=$?; WINEPREFIX=$1 wineserver -k; exit $status' \
            "$root/tools/wine-run.sh" "$wine_prefix" "$stage/tarvik.exe") || status=$?
    if [ "$status" -ne 124 ]; then
        echo "tarvik.exe from the package did not start (exit status $status)" >&2
        exit 1
    fi

    (cd "$build/package" && rm -f "$build/$name.zip" && zip -qr -X "$build/$name.zip" "$name")
    echo "$build/$name.zip"
    ;;
esac
