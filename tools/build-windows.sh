#!/usr/bin/env bash
# Cross-builds Tarvik for 64-bit Windows on Debian 12 and runs the whole test suite under Wine
# ("test"); "package" then packs tarvik-<version>-windows-x64.zip, only from a build that passed.
#
# Qt for Windows comes from tools/build-qt-windows.sh: built once into a cache outside the clone.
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
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
jobs=${TARVIK_JOBS:-$(nproc)}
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

qt=$(bash "$root/tools/build-qt-windows.sh")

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
    # The licences of all that the zip holds, the texts as Debian's packages install them.
    licences=$stage/Lizenzen
    mkdir -p "$licences/Debian"
    cp "$root/LICENSE" "$licences/Tarvik-MIT.txt"
    cp /usr/share/common-licenses/LGPL-3 "$licences/LGPL-3.0.txt"
    cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.0.txt"
    cp /usr/share/common-licenses/LGPL-2.1 "$licences/LGPL-2.1.txt"
    sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/requirements of the license of GCC\.$/p' \
        /usr/share/doc/gcc-mingw-w64-base/copyright >"$licences/GCC-Runtime-Library-Exception-3.1.txt"
    # winpthreads' own part of the MinGW-w64 copyright file, with the licence texts it names;
    # its tests are not in the DLL.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
        /^Files:/ {
            files = $0
            sub(/\nCopyright:.*/, "", files)
            if (files ~ /mingw-w64-libraries\/winpthreads\// && files !~ /tests_pthread/) {
                print
                if (match($0, /\nLicense: [^\n]+/))
                    wanted[substr($0, RSTART + 10, RLENGTH - 10)] = 1
            }
            next
        }
        /^License: / { name = $0; sub(/\n.*/, "", name); sub(/^License: /, "", name) }
        /^License: / && (name in wanted) { print }' \
        /usr/share/doc/mingw-w64-x86-64-dev/copyright >"$licences/winpthreads.txt"
    cp /usr/share/doc/libqt6core6/copyright "$licences/Debian/qt6-base.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$licences/Debian/gcc-mingw-w64.txt"
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/Debian/mingw-w64.txt"
    # Notepad of every Windows version reads UTF-8 with a byte order mark and CR LF. The Qt it
    # names is the one built from Debian's source package of the host Qt.
    qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    qt_version=${qt##*/qt-}
    qt_version=${qt_version%-mingw-w64}
    { printf '\xef\xbb\xbf'; sed -e "s/@QT_VERSION@/$qt_version/g" \
        -e "s/@QT_SOURCE_VERSION@/$qt_source_version/g" -e 's/$/\r/' \
        "$root/tools/windows/LIESMICH.txt"; } >"$stage/LIESMICH.txt"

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
    bash "$root/tools/windows/check-zip.sh" "$build/$name.zip" "$name" "$qt_version" \
        "$triplet-objdump"
    echo "$build/$name.zip"
    ;;
esac
