#pragma once

#include <QFont>

namespace tarvik {

// The font every window and message box uses: MS Sans Serif at 8 pt, the font the layout was
// drawn for; where the desktop has none, the TrueType twin from fonts-wine, then the closest
// match it has. Windows are not children of one another, so
// each sets it itself.
QFont programFont();

} // namespace tarvik
