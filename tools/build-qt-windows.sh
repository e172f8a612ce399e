#!/usr/bin/env bash
# Builds qtbase for 64-bit Windows (MinGW-w64) once, into a cache outside the clone, and prints
# where it is installed: the one line on standard output, everything else goes to standard error.
#   build-qt-windows.sh     TARVIK_CACHE_DIR: the cache (default ~/.cache/tarvik)
#
# Debian ships no Qt for Windows, so it is built from Debian's own source package of the host Qt,
# whose moc, rcc and uic the cross build uses. Later runs reuse it until the host Qt, the
# toolchain or the options below change: each change costs half an hour of CI on two cores.
set -euo pipefail
exec 3>&1 1>&2

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${TARVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvik}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${TARVIK_JOBS:-$(nproc)}
host_qt_cmake=/usr/lib/x86_64-linux-gnu/cmake

packages=(cmake ninja-build qt6-base-dev qt6-base-dev-tools xz-utils
          g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
bash "$root/tools/install-missing.sh" "${packages[@]}"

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

echo "$qt" >&3
