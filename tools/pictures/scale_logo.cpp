// Makes the pictures of the main window's logo for the scales that have one of their own:
// src/ui/pictures/101.bmp stretched to the logo's label in the screen's pixels, as the window
// stretched it at every start before, written as 101-100.bmp, 101-150.bmp and 101-200.bmp. Run it
// after tools/make_pictures.py has drawn 101.bmp anew. Usage: tarvik_scale_logo [folder]
// (default: src/ui/pictures of the source tree).
#include "ui/logo.h"
#include "ui/main_window_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

// An uncompressed BMP of 32 bits a pixel, rows from the top, as the program reads it.
QByteArray bmpOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qsizetype pixels = qsizetype(image.width()) * image.height() * 4;
    QByteArray bmp(14 + 40, '\0');
    const auto put16 = [&](qsizetype at, quint16 value) {
        qToLittleEndian<quint16>(value, bmp.data() + at);
    };
    const auto put32 = [&](qsizetype at, quint32 value) {
        qToLittleEndian<quint32>(value, bmp.data() + at);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size() + pixels));
    put32(10, quint32(bmp.size()));
    put32(14, 40);
    put32(18, quint32(image.width()));
    put32(22, quint32(-image.height()));
    put16(26, 1);
    put16(28, 32);
    put32(34, quint32(pixels));
    put32(38, 2835); // 72 dots an inch, as the original has it
    put32(42, 2835);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char pixel[4];
            qToLittleEndian<quint32>(row[x], pixel);
            bmp.append(pixel, 4);
        }
    }
    return bmp;
}

} // namespace

int main(int argc, char *argv[])
{
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1])
                               : QStringLiteral(TARVIK_SOURCE_DIR "/src/ui/pictures"));
    const QImage original(folder.filePath(QStringLiteral("101.bmp")));
    if (original.isNull()) {
        std::fprintf(stderr, "cannot read %s\n",
                     qPrintable(folder.filePath(QStringLiteral("101.bmp"))));
        return 1;
    }
    const QSize label = tarvik::twipsRect(tarvik::layout::Image).size();
    for (const qreal scale : tarvik::LogoScales) {
        const QImage scaled =
            original.scaled(label * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString name = QStringLiteral("101-%1.bmp").arg(std::lround(scale * 100));
        QFile file(folder.filePath(name));
        const QByteArray bmp = bmpOf(scaled);
        if (!file.open(QIODevice::WriteOnly) || file.write(bmp) != bmp.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        std::printf("wrote %s, %d x %d\n", qPrintable(file.fileName()), scaled.width(),
                    scaled.height());
    }
    return 0;
}
