#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The program's look, the same in every window: black windows, pink controls with black text,
// frames and bars in the system's colours, and the big buttons' font.
namespace tarvik::look {

inline constexpr QColor Background{0x00, 0x00, 0x00};
inline constexpr QColor ControlColour{0xFF, 0xC0, 0xFF};
inline constexpr QColor ControlText{0x00, 0x00, 0x00};
inline constexpr QColor DisabledText{0x80, 0x80, 0x80};
inline constexpr QColor LabelOnBackground{0xFF, 0xFF, 0xFF};
// A value the game would read otherwise: black on a light red under a dark red frame, readable
// on light and dark desktops alike.
inline constexpr QColor MisreadBackground{0xFF, 0xD8, 0xD8};
inline constexpr QColor MisreadFrame{0xC0, 0x00, 0x00};

// A window's own area in the background colour; its children keep theirs.
void paintBackground(QWidget *widget);
// Pink with black text on every desktop, dark themes included.
void paintPink(QWidget *widget);
// White text on the black background, for a label that stands on a window's own area.
void paintLabelOnBackground(QWidget *widget);
// A frame or bar on the black window keeps the system's colours.
void useSystemColours(QWidget *widget);
// A box marked as holding a value the game would read otherwise, or one that differs from the
// original file's, a quiet dashed frame in the desktop's highlight; or neither any longer. The
// misread mark wins where both hold.
void paintMarks(QWidget *widget, bool misread, bool changed);

// "load handling.cfg" and "save changes": Arial 12 pt bold, the one exception to the program
// font; where the system has no Arial, its twin of the same metrics.
QFont buttonFont();

} // namespace tarvik::look
