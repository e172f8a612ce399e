#pragma once

#include <QFont>

class QWidget;

namespace tarvik {

// The font every window and message box uses: MS Sans Serif at 8 pt, the font the layout was
// drawn for; where the desktop has none, the TrueType twin from fonts-wine, then the closest
// match it has.
QFont programFont();

// Makes the program font the application's, if it is not yet, for what Qt shows by itself (a
// context menu, a tool tip), and sets it on the given window, menu or message box: its controls
// keep it whatever fonts a desktop theme sets. Windows do not inherit their owner's font, so each
// calls this for itself.
void useProgramFont(QWidget *widget);

// For a window's constructor, which passes its parent through it to its base: a widget takes the
// application's font when it is made, so the font must be in place before the window exists. The
// window still calls useProgramFont(this).
QWidget *withProgramFont(QWidget *parent);

} // namespace tarvik
