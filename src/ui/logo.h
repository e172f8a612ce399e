#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace tarvik {

// The scales that the main window's logo has a picture of its own for, each made by
// tools/pictures from the original as the label stretched it at start.
inline constexpr qreal LogoScales[] = {1.0, 1.5, 2.0};

// The main window's logo for a label of size logical pixels on a screen of the given ratio: the
// picture made for that scale, else the original stretched to the label's pixels.
QPixmap logoPixmap(QSize size, qreal ratio);

// The resource of the picture made for a scale, empty for another scale.
QString logoPictureFor(qreal ratio);

// A picture as the made ones are stored: an uncompressed BMP of 32 bits a pixel, rows from the
// top, read without any image plug-in; a null image for anything else.
QImage storedPicture(QByteArrayView bmp);

} // namespace tarvik
