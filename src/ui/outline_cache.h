#pragma once

#include <QByteArray>
#include <QString>

namespace tarvik {

// The outlines that outlinedBitmapFont() makes of a font file, kept in a cache file so that a
// start reads them instead of making them anew. The cache holds what it was made from: the font
// file's size, its time of last change and a hash of its bytes, the strike and pixel size, and
// the converter's version. One that is missing, damaged, cut short, of another font, size or
// version, or no cache of this program at all is never used: the outlines are made afresh and
// the cache is written anew, atomically. One that cannot be written costs the next start the
// conversion, nothing more. Empty where the font file cannot be read or not be outlined.
QByteArray cachedOutlinedFont(const QString &fontFile, const QString &cacheFile, int strikeHeight,
                              int pixelsPerEm);

// Where the program font's outlines are kept: in the user's cache folder ($XDG_CACHE_HOME or
// ~/.cache on Linux, the local application data on Windows); empty where there is none.
QString outlineCacheFile();

} // namespace tarvik
