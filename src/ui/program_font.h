#pragma once

#include <QFont>

namespace tarvik {

// The font every window and message box uses: MS Sans Serif at 8 pt, the font the layout was
// drawn for, or the closest match this desktop has. Windows are not children of one another, so
// each sets it itself.
QFont programFont();

} // namespace tarvik
