/*
 * Holds the stored logo pictures against a reference that stretches the original bitmap on the
 * spot. The scales 1, 1.5 and 2 must have a stored picture equal to it pixel for pixel; three
 * other scales must have none and still give the same pixels. The last test alters copies of the
 * picture for scale 1 and expects a null image for each.
 */
#include "test_support.h"
#include "ui/logo.h"
#include "ui/main_window_layout.h"

#include <QFile>
#include <QImage>
#include <QResource>
#include <QtEndian>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

namespace {

// The logo as the window stretched it at every start, in the screen's pixels of a scale.
QImage stretched(qreal scale)
{
    return QImage(u":/pictures/101.bmp"_s)
        .scaled(twipsRect(layout::Image).size() * scale, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// A pixmap's pixels, whatever its ratio.
QImage pixelsOf(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // The reference image has ratio 1, so the pixmap's own ratio is taken off here and checked
    // separately by the tests.
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The main window's logo, made for the scales beforehand instead of stretched at start.
class TestLogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeAsTheStartStretchedIt_data();
    void madeAsTheStartStretchedIt();
    void otherScalesStretchTheOriginal();
    void onlyTheStoredKindIsRead_data();
    void onlyTheStoredKindIsRead();
};

void TestLogo::madeAsTheStartStretchedIt_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

// Pixel for pixel the picture a start made before, read as any BMP reader reads it, and kept
// in the program as it is stored.
void TestLogo::madeAsTheStartStretchedIt()
{
    QFETCH(qreal, scale);
    const QString path = logoPictureFor(scale);
    QVERIFY(!path.isEmpty());
    const QImage made = storedPicture(resourceBytes(path));
    QCOMPARE(made, stretched(scale));
    QCOMPARE(made, QImage(path).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);

    const QPixmap logo = logoPixmap(twipsRect(layout::Image).size(), scale);
    QCOMPARE(logo.devicePixelRatio(), scale);
    QCOMPARE(pixelsOf(logo), stretched(scale));
}

void TestLogo::otherScalesStretchTheOriginal()
{
    for (const qreal scale : {1.25, 1.75, 3.0}) {
        QVERIFY(logoPictureFor(scale).isEmpty());
        const QPixmap logo = logoPixmap(twipsRect(layout::Image).size(), scale);
        QCOMPARE(logo.devicePixelRatio(), scale);
        QCOMPARE(pixelsOf(logo), stretched(scale));
    }
}

void TestLogo::onlyTheStoredKindIsRead_data()
{
    QTest::addColumn<QByteArray>("bmp");
    const QByteArray good = resourceBytes(logoPictureFor(1.0));
    const auto with = [&](qsizetype at, quint32 value, int bytes = 4) {
        // Writes the value low byte first, as BMP stores numbers, into a copy of the good picture:
        // 145 at offset 22 becomes the bytes 145, 0, 0, 0. The offset must lie inside the picture.
        QByteArray changed = good;
        for (int k = 0; k < bytes; ++k)
            changed[at + k] = char(value >> (8 * k));
        return changed;
    };
    QTest::newRow("empty") << QByteArray();
    // A BMP file header of 14 bytes and an info header of 40: nothing is left for pixels.
    QTest::newRow("the headers only") << good.left(54);
    QTest::newRow("cut short") << good.chopped(1);
    QTest::newRow("24 bits a pixel, rows from the bottom")
        << resourceBytes(u":/pictures/101.bmp"_s);
    // A positive height in a BMP means rows from the bottom. 145 is the true height, 2175 twips at
    // 15 a pixel, so nothing but the row order differs.
    QTest::newRow("rows from the bottom") << with(22, 145);
    QTest::newRow("16 bits a pixel") << with(28, 16, 2);
    QTest::newRow("compressed") << with(30, 3);
    QTest::newRow("another header") << with(14, 108);
    QTest::newRow("pixels inside the headers") << with(10, 20);
    QTest::newRow("not a BMP") << with(0, 'P' | 'K' << 8, 2);
    // At 4 bytes a pixel one such row needs 400000 bytes, far more than the picture holds.
    QTest::newRow("too wide") << with(18, 100000);
}

void TestLogo::onlyTheStoredKindIsRead()
{
    QFETCH(QByteArray, bmp);
    QVERIFY(storedPicture(bmp).isNull());
}

QTEST_MAIN(TestLogo)
#include "test_logo.moc"
