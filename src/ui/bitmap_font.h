#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tarvik {

// A TrueType font that holds only bitmaps, remade with outlines: each pixel of one of its
// strikes becomes a square, sized so that the strike's pixels come out whole at a pixel size of
// pixelsPerEm.
// Qt draws a font without outlines at its bitmap size whatever the screen's scale; as outlines
// the same glyphs grow with the screen. Empty where the font is not of that kind or its bitmaps
// are stored in a form this does not read.
QByteArray outlinedBitmapFont(const QByteArray &font, int strikeHeight, int pixelsPerEm);

// Raised whenever what outlinedBitmapFont() makes of a font changes: outlines kept from another
// version are made anew.
inline constexpr quint32 OutlinedBitmapFontVersion = 1;

// Whether a font as outlinedBitmapFont() makes it is whole: a TrueType font whose every table
// lies inside it and sums to the checksum its entry names, and whose bytes sum as the format
// says.
bool isWholeOutlinedFont(QByteArrayView font);

} // namespace tarvik
