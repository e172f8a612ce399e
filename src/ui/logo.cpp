#include "logo.h"

#include <QResource>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace tarvik {

namespace {

constexpr qsizetype FileHeader = 14;
constexpr qsizetype InfoHeader = 40;

template <typename T> T littleEndianAt(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.data() + at);
}

} // namespace

QString logoPictureFor(qreal ratio)
{
    for (const qreal scale : LogoScales) {
        if (qFuzzyCompare(ratio, scale))
            return QStringLiteral(":/pictures/101-%1.bmp").arg(std::lround(scale * 100));
    }
    return QString();
}

QImage storedPicture(QByteArrayView bmp)
{
    if (bmp.size() < FileHeader + InfoHeader || !bmp.startsWith("BM"))
        return {};
    const auto offset = littleEndianAt<quint32>(bmp, 10);
    const auto width = littleEndianAt<qint32>(bmp, 18);
    const auto height = littleEndianAt<qint32>(bmp, 22);
    // Its rows from the top, four bytes a pixel, blue, green, red and one unused: the layout of
    // QImage::Format_RGB32 on a little-endian machine, row by row.
    if (littleEndianAt<quint32>(bmp, 14) != InfoHeader || littleEndianAt<quint16>(bmp, 26) != 1
        || littleEndianAt<quint16>(bmp, 28) != 32 || littleEndianAt<quint32>(bmp, 30) != 0
        || width <= 0 || width > 4096 || height >= 0 || height < -4096
        || offset < FileHeader + InfoHeader)
        return {};
    const QSize size(width, -height);
    const qsizetype rowBytes = qsizetype(width) * 4;
    if (bmp.size() - qsizetype(offset) < rowBytes * size.height())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < size.height(); ++y) {
        const char *row = bmp.data() + offset + rowBytes * y;
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            pixels[x] = 0xFF000000U | qFromLittleEndian<quint32>(row + 4 * qsizetype(x));
    }
    return image;
}

QPixmap logoPixmap(QSize size, qreal ratio)
{
    const QSize pixels = size * ratio;
    QImage logo;
    if (const QString picture = logoPictureFor(ratio); !picture.isEmpty()) {
        const QResource resource(picture);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            logo = storedPicture(QByteArrayView(resource.data(), resource.size()));
    }
    // Stretched to the label once, in the screen's pixels, as a label with scaled contents does
    // at every first paint; only the stretched picture is kept.
    if (logo.size() != pixels) {
        logo = QImage(QStringLiteral(":/pictures/101.bmp"))
                   .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(logo));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace tarvik
