#pragma once

#include <QFont>

class QWidget;

namespace tarvik {

// The font every window and message box uses: MS Sans Serif at 8 pt, the font the layout was
// drawn for; where the desktop has none, the TrueType twin from fonts-wine, then the closest
// match it has.
QFont programFont();

// Makes the program font the application's, if it is not yet: every window, menu and message box
// takes it from there, and no other font is ever loaded. A font of bitmaps only is set on the
// given window, menu or message box instead, as windows do not inherit their owner's font.
void useProgramFont(QWidget *widget);

// For a window's constructor, which passes its parent through it to its base: a widget takes the
// application's font when it is made, so the font must be in place before the window exists. The
// window still calls useProgramFont(this).
QWidget *withProgramFont(QWidget *parent);

} // namespace tarvik
