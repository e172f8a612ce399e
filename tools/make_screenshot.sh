#!/usr/bin/env bash
# Remakes docs/screenshot.png, the picture in the README and the metainfo: the real main window,
# offscreen, with tests/data/handling-complete.cfg loaded and LANDSTAL picked; and
# docs/zusatzdaten.png and docs/merkmale.png, the README's pictures of the "Zusatzdaten" dialog,
# for SEAPLANE, and of the "Merkmale" dialog, for LANDSTAL. Run it after any change to the
# window's layout. TARVIK_PRESET picks the build, as for tools/build.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${TARVIK_PRESET:-default}
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tarvik_screenshot --parallel "${TARVIK_JOBS:-$(nproc)}"
build=$(cmake -DPRESET="$preset" -P cmake/preset_build_dir.cmake)

# The status bar shows the loaded file's path: one that tells nothing of this machine.
game="${TMPDIR:-/tmp}/tarvik-screenshot"
rm -rf "$game"
trap 'rm -rf "$game"' EXIT
mkdir -p "$game/home" "$game/GTA Vice City/data" docs
cp tests/data/handling-complete.cfg "$game/GTA Vice City/data/handling.cfg"
# One locale and a home of its own, as the tests have: the picture does not depend on the user.
shoot() {
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME=$game/home XDG_CONFIG_HOME=$game/home \
        "$build/tools/screenshot/tarvik_screenshot" "$game/GTA Vice City/data/handling.cfg" "$@"
}
shoot LANDSTAL docs/screenshot.png
# The seaplane has boat and flying data: two of the dialog's three frames.
shoot SEAPLANE docs/zusatzdaten.png Zusatzdaten
shoot LANDSTAL docs/merkmale.png Merkmale
echo "wrote docs/screenshot.png, docs/zusatzdaten.png and docs/merkmale.png"
