#pragma once

#include <QIcon>

namespace tarvik {

// The program's icon in every size it is drawn in, for each window's title bar and task bar.
// Made once; a size is decoded when it is first drawn.
QIcon programIcon();

} // namespace tarvik
