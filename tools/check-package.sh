#!/usr/bin/env bash
# Builds the .deb in a build directory (default: build), runs Debian's lintian on it (any error or
# warning fails), installs it as a user would, and checks what got installed: the program linked
# with full RELRO and stripped, `tarvik --version` without a display, the window offscreen, the
# manual page through `man`, the desktop entry and the metainfo through their validators, and the
# icon in every size. The package is removed again at the end.
# Needs root, or sudo; installs desktop-file-utils, appstream, lintian and man-db when they are
# missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

bash "$(dirname "${BASH_SOURCE[0]}")/install-missing.sh" desktop-file-utils appstream lintian man-db

cd "$build"
rm -f tarvik_*.deb
cpack -G DEB
debs=(tarvik_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }

# Errors (E:) and warnings (W:) fail; notes (I:) are printed and pass, and so are the tags that the
# package overrides, each with its reason in data/tarvik.lintian-overrides (O:).
lintian_said=$(lintian --fail-on none --display-info --show-overrides "${debs[0]}" 2>&1) \
    || { echo "$lintian_said" >&2; echo "check-package: lintian could not check ${debs[0]}" >&2; exit 1; }
echo "lintian ${debs[0]}:"
echo "${lintian_said:-no remarks}"
if grep -Eq '^[EW]: ' <<<"$lintian_said"; then
    echo "check-package: lintian found errors or warnings in ${debs[0]}" >&2
    exit 1
fi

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
# The distribution's Qt is where the loader looks anyway: any RUNPATH would only add places to
# load libraries from.
runpath=$(readelf -d /usr/bin/tarvik | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$runpath" ] || fail "/usr/bin/tarvik has a RUNPATH: $runpath"
# Debian's hardening: every symbol bound at start and the relocations read-only, and neither
# symbols nor the compiler's notes in the installed program.
headers=$(readelf -lW /usr/bin/tarvik)
grep -q GNU_RELRO <<<"$headers" || fail "/usr/bin/tarvik has no RELRO segment"
dynamic=$(readelf -dW /usr/bin/tarvik)
grep -Eq 'BIND_NOW|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "/usr/bin/tarvik is not linked with -z now"
sections=$(readelf -SW /usr/bin/tarvik)
for section in .symtab .comment .debug_info; do
    ! grep -qF " $section " <<<"$sections" || fail "/usr/bin/tarvik keeps its $section section"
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

# The manual page, as `man tarvik` finds and shows it, bounded in case a pager slips in.
page=$(timeout 30 man -w tarvik) || fail "man finds no page for tarvik"
[ "$page" = /usr/share/man/man1/tarvik.1.gz ] || fail "man finds $page, not the installed page"
grep -qx "$page" <<<"$files" || fail "$page does not belong to the package"
shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 timeout 30 man -P cat tarvik 2>&1) || fail "man tarvik failed: $shown"
for text in BEZEICHNUNG "tarvik - Editor" --help --version handling.cfg.orig EXIT-STATUS "Tarvik $version"; do
    grep -qF -- "$text" <<<"$shown" || fail "man tarvik does not show '$text':
$shown"
done
echo "man tarvik: $page"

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
