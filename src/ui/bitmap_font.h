#pragma once

#include <QByteArray>

namespace tarvik {

// A TrueType font that holds only bitmaps, remade with outlines: each pixel of one of its
// strikes becomes a square, sized so that the strike's pixels come out whole at a pixel size of
// pixelsPerEm.
// Qt draws a font without outlines at its bitmap size whatever the screen's scale; as outlines
// the same glyphs grow with the screen. Empty where the font is not of that kind or its bitmaps
// are stored in a form this does not read.
QByteArray outlinedBitmapFont(const QByteArray &font, int strikeHeight, int pixelsPerEm);

} // namespace tarvik
