#!/usr/bin/env bash
# Builds the .deb in a build directory (default: build), installs it as a user would, and checks
# what got installed: `tarvik --version` without a display, the window offscreen, the desktop entry
# and the metainfo through their validators, and the icon in every size. The package is removed
# again at the end.
# Needs root, or sudo; installs desktop-file-utils and appstream when they are missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

bash "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" desktop-file-utils appstream

cd "$build"
rm -f tarvik_*.deb
cpack -G DEB
debs=(tarvik_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }

# Only a package that this script put on the machine is taken off it again.
if ! dpkg-query -W -f='${Status}' tarvik 2>/dev/null | grep -q 'install ok installed'; then
    trap '"${sudo[@]}" apt-get remove -y tarvik >/dev/null' EXIT
fi
"${sudo[@]}" apt-get install -y "./${debs[0]}"

version=$(dpkg-query -W -f='${Version}' tarvik)
files=$(dpkg-query -L tarvik)
fail() {
    echo "check-package: $*" >&2
    exit 1
}

echo "Depends: $(dpkg-query -W -f='${Depends}' tarvik)"
# The fonts the layout is measured in: the TrueType MS Sans Serif, and Arial's metrics.
recommends=$(dpkg-query -W -f='${Recommends}' tarvik)
echo "Recommends: $recommends"
for font in fonts-wine fonts-liberation; do
    case ", $recommends," in
    *", $font,"*) ;;
    *) fail "the package does not recommend $font" ;;
    esac
done
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/tarvik --version)
[ "$said" = "Tarvik $version" ] || fail "tarvik --version said '$said', not 'Tarvik $version'"
# The window comes up, offscreen, and is still there two seconds later: the GUI libraries and
# the platform plugin that the package pulled in are enough.
home=$(mktemp -d)
status=0
HOME=$home XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=offscreen timeout 2 /usr/bin/tarvik || status=$?
rm -rf "$home"
[ "$status" -eq 124 ] || fail "tarvik ended on its own with status $status"

desktop=$(grep -E '^/usr/share/applications/[^/]+\.desktop$' <<<"$files") \
    || fail "no desktop entry installed"
metainfo=$(grep -E '^/usr/share/metainfo/[^/]+\.metainfo\.xml$' <<<"$files") \
    || fail "no metainfo installed"
id=$(basename "$desktop" .desktop)
[ "$metainfo" = "/usr/share/metainfo/$id.metainfo.xml" ] || fail "$metainfo is not named $id"
for size in 16 32 48 64 128 256; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" <<<"$files" \
        || fail "no $size px icon named $id"
done
grep -qx "/usr/share/icons/hicolor/scalable/apps/$id.svg" <<<"$files" \
    || fail "no scalable icon named $id"

# desktop-file-validate prints hints as well as errors; only errors and warnings fail it here.
validated=$(desktop-file-validate "$desktop" 2>&1) || fail "$validated"
echo "desktop-file-validate $desktop: ${validated:-no remarks}"
if grep -E ': (error|warning): ' <<<"$validated"; then
    fail "desktop-file-validate found errors or warnings"
fi
# Exits non-zero on any error or warning.
appstreamcli validate --no-net --explain "$metainfo"
echo "check-package: ${debs[0]} installs and validates"
