#include "test_support.h"
#include "ui/bitmap_font.h"
#include "ui/program_font.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRawFont>
#include <QtEndian>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

namespace {

// Where Debian's fonts-wine puts the bitmap font that the program outlines.
const QString wineFont = u"/usr/share/wine/fonts/ms_sans_serif.ttf"_s;

// The rows and columns in which text drawn at a device-pixel ratio leaves ink, in device pixels.
QSize inkOf(const QString &text, const QFont &font, qreal ratio)
{
    QImage image(QSize(80, 30) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 20), text);
    }
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return bottom < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

// A font of one glyph of one pixel, 13 pixels to its strike; every 16 bytes after its directory
// read as an entry inside it, so that a larger table count runs past the end and nothing else.
QByteArray onePixelFont()
{
    return test::readBytes(test::dataPath(u"fonts/one-pixel.ttf"_s));
}

// Why the program draws no outlined MS Sans Serif here; the empty text where it does.
QString whyNoOutlinedFont()
{
#ifdef Q_OS_WIN
    return u"Windows has MS Sans Serif's successors; the program outlines no font there."_s;
#else
    return QFontInfo(programFont()).family() == u"MS Sans Serif"
               ? QString()
               : u"no MS Sans Serif on this system"_s;
#endif
}

// Text drawn at 100 %, as one string or each character by itself at the advance the font gives it.
QImage drawn(const QString &text, const QFont &font, bool apart)
{
    QImage image(160, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (!apart) {
        painter.drawText(QPointF(10, 20), text);
        return image;
    }
    qreal x = 10;
    for (const QChar character : text) {
        painter.drawText(QPointF(x, 20), QString(character));
        x += painter.fontMetrics().horizontalAdvance(character);
    }
    return image;
}

} // namespace

class TestBitmapFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notABitmapFontGivesNothing_data();
    void notABitmapFontGivesNothing();
    void pixelBecomesASquare();
    void damagedFontReadsWithoutHarm();
    void programFontGrowsWithTheScreen_data();
    void programFontGrowsWithTheScreen();
    void whatIsTypedIsDrawn_data();
    void whatIsTypedIsDrawn();
    void outlinesOfTheVersionStayAsTheyAre();
};

void TestBitmapFont::notABitmapFontGivesNothing_data()
{
    QTest::addColumn<QByteArray>("font");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a header only") << QByteArray("\x00\x01\x00\x00\x00\x00", 6);
    QTest::newRow("text") << QByteArray("handling.cfg wurde erfolgreich gespeichert!");
    QTest::newRow("tables beyond the end")
        << QByteArray("\x00\x01\x00\x00\x00\x01\x00\x10\x00\x00\x00\x00"
                      "EBLC\x00\x00\x00\x00\x7f\xff\xff\xf0\x00\x00\x00\x40",
                      28);
    // One entry more than the file holds: it would read as a table without a tag.
    QByteArray beyond = onePixelFont();
    QVERIFY(beyond.size() > 12);
    qToBigEndian(quint16((beyond.size() - 12) / 16 + 1), beyond.data() + 4);
    QTest::newRow("a directory beyond the end") << beyond;
}

void TestBitmapFont::notABitmapFontGivesNothing()
{
    QFETCH(QByteArray, font);
    QCOMPARE(outlinedBitmapFont(font, 13, 11), QByteArray());
}

// The pixel of the strike, one pixel of the outlines at the pixel size asked for, on the baseline.
void TestBitmapFont::pixelBecomesASquare()
{
    const QByteArray outlined = outlinedBitmapFont(onePixelFont(), 13, 11);
    QVERIFY(isWholeOutlinedFont(outlined));
    const QRawFont font(outlined, 11);
    QVERIFY(font.isValid());
    QCOMPARE(font.pathForGlyph(0).boundingRect(), QRectF(0, -1, 1, 1));
}

void TestBitmapFont::damagedFontReadsWithoutHarm()
{
    QFile file(wineFont);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("fonts-wine is not installed");
    const QByteArray font = file.readAll();
    QVERIFY(!outlinedBitmapFont(font, 13, 11).isEmpty());
    // A strike the font does not have.
    QCOMPARE(outlinedBitmapFont(font, 14, 11), QByteArray());

    // Cut short, or with bytes changed anywhere: a font or nothing, never a crash.
    for (qsizetype length = 0; length < font.size(); length += 997)
        QVERIFY(outlinedBitmapFont(font.left(length), 13, 11).isEmpty());
    QRandomGenerator random(21);
    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = font;
        for (int k = 0; k < 8; ++k)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        const QByteArray outlined = outlinedBitmapFont(damaged, 13, 11);
        QVERIFY(outlined.isEmpty() || outlined.startsWith(QByteArray("\x00\x01\x00\x00", 4)));
        QVERIFY(outlined.isEmpty() || isWholeOutlinedFont(outlined));
    }

    // The outlines themselves, as a cache holds them: whole, or cut short or changed anywhere and
    // then not whole, never a crash.
    const QByteArray outlined = outlinedBitmapFont(font, 13, 11);
    QVERIFY(isWholeOutlinedFont(outlined));
    for (qsizetype length = 0; length < outlined.size(); length += 997)
        QVERIFY(!isWholeOutlinedFont(outlined.left(length)));
    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = outlined;
        for (int k = 0; k < 1 + round % 8; ++k) {
            const auto at = random.bounded(damaged.size());
            damaged[at] = char(damaged[at] ^ (1 + random.bounded(255)));
        }
        QVERIFY(!isWholeOutlinedFont(damaged));
    }
}

void TestBitmapFont::programFontGrowsWithTheScreen_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

void TestBitmapFont::programFontGrowsWithTheScreen()
{
    QFETCH(qreal, ratio);
    const QString why = whyNoOutlinedFont();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QFont font = programFont();
    QVERIFY(QFontDatabase::isSmoothlyScalable(u"MS Sans Serif"_s));
    // MS Sans Serif's I at 8 pt: one pixel wide and nine high, in logical pixels; drawn as
    // bitmaps it would keep that size in device pixels.
    const QSize ink = inkOf(u"I"_s, font, ratio);
    QCOMPARE(ink.height(), qRound(9 * ratio));
    QVERIFY2(std::abs(ink.width() - qRound(ratio)) <= 1, qPrintable(QString::number(ink.width())));
}

void TestBitmapFont::whatIsTypedIsDrawn_data()
{
    QTest::addColumn<QString>("text");
    // Two the bitmap font would join into one glyph, "™" and "…"; the vehicle list starts with
    // the second.
    QTest::newRow("TM") << u"TM"_s;
    QTest::newRow("three dots") << u"..."_s;
    QTest::newRow("the vehicle list's start text") << u"bitte wähle ein Auto..."_s;
}

void TestBitmapFont::whatIsTypedIsDrawn()
{
    QFETCH(QString, text);
    const QString why = whyNoOutlinedFont();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const QFont font = programFont();
    const QImage whole = drawn(text, font, false);
    QImage blank(whole.size(), whole.format());
    blank.fill(Qt::white);
    QVERIFY(whole != blank);
    QCOMPARE(whole, drawn(text, font, true));
}

// Byte for byte what the converter's version made of the font that Debian ships: a start reads
// them from the cache made by an earlier start of the same version. Where this fails, the
// converter makes other outlines now: raise OutlinedBitmapFontVersion and pin the new ones.
void TestBitmapFont::outlinesOfTheVersionStayAsTheyAre()
{
    QFile file(wineFont);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("fonts-wine is not installed");
    const QByteArray font = file.readAll();
    const auto hash = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex();
    };
    if (hash(font) != "7fe0ad71ea23229d9383dfe1fceb4afec1b601dc33d662e9995fef6030cee300")
        QSKIP("another version of fonts-wine");
    const QByteArray outlined = outlinedBitmapFont(font, 13, 11);
    QVERIFY(isWholeOutlinedFont(outlined));
    QCOMPARE(OutlinedBitmapFontVersion, 1U);
    QCOMPARE(hash(outlined),
             QByteArray("96797aee69099141a0dc72e459579be49673432332b15f8733cc77d45e4fe88f"));
}

QTEST_MAIN(TestBitmapFont)
#include "test_bitmap_font.moc"
