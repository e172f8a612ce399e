#include "bitmap_font.h"

#include <QList>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tarvik {

namespace {

// Big-endian reads that give 0 past the end, so a damaged font gives nothing, never a crash.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool has(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() - length;
    }
    quint8 u8(qsizetype at) const { return has(at, 1) ? quint8(m_bytes[at]) : 0; }
    qint8 s8(qsizetype at) const { return qint8(u8(at)); }
    quint16 u16(qsizetype at) const
    {
        return has(at, 2) ? qFromBigEndian<quint16>(m_bytes.data() + at) : 0;
    }
    qint16 s16(qsizetype at) const { return qint16(u16(at)); }
    quint32 u32(qsizetype at) const
    {
        return has(at, 4) ? qFromBigEndian<quint32>(m_bytes.data() + at) : 0;
    }
    QByteArrayView view(qsizetype at, qsizetype length) const
    {
        return has(at, length) ? m_bytes.sliced(at, length) : QByteArrayView();
    }

private:
    QByteArrayView m_bytes;
};

class Writer
{
public:
    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value)
    {
        u8(quint8(value >> 8));
        u8(quint8(value));
    }
    void s16(qint16 value) { u16(quint16(value)); }
    void u32(quint32 value)
    {
        u16(quint16(value >> 16));
        u16(quint16(value));
    }
    void bytes(QByteArrayView bytes) { m_bytes.append(bytes); }
    void padTo4()
    {
        while (m_bytes.size() % 4)
            u8(0);
    }
    qsizetype size() const { return m_bytes.size(); }
    QByteArray &data() { return m_bytes; }

private:
    QByteArray m_bytes;
};

void putU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, bytes.data() + at);
}

void putU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, bytes.data() + at);
}

quint32 checksum(QByteArrayView table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// One glyph's bitmap in the strike, in pixels: bearingY counts up from the baseline to the top
// row.
struct Bitmap
{
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int advance = 0;
    QByteArrayView data;
    bool bitAligned = true;

    bool pixel(int x, int y) const
    {
        const qsizetype bit =
            bitAligned ? qsizetype(y) * width + x : qsizetype(y) * ((width + 7) / 8) * 8 + x;
        const qsizetype byte = bit / 8;
        return byte < data.size() && (quint8(data[byte]) & (0x80 >> (bit % 8)));
    }
};

// The bitmaps of one strike by glyph, from the EBLC and EBDT tables. Reads the index formats 1
// to 3 and the image formats 1, 2 and 5; nothing for any other.
std::optional<QMap<int, Bitmap>> strikeBitmaps(const Reader &eblc, const Reader &ebdt,
                                               int strikeHeight)
{
    const quint32 strikes = eblc.u32(4);
    for (quint32 s = 0; s < strikes && s < 64; ++s) {
        const qsizetype strike = 8 + 48 * qsizetype(s);
        if (eblc.u8(strike + 45) != strikeHeight || eblc.u8(strike + 46) != 1)
            continue;
        const quint32 arrayOffset = eblc.u32(strike);
        const quint32 subtables = eblc.u32(strike + 8);
        QMap<int, Bitmap> bitmaps;
        for (quint32 t = 0; t < subtables && t < 4096; ++t) {
            const qsizetype entry = arrayOffset + 8 * qsizetype(t);
            const int first = eblc.u16(entry);
            const int last = eblc.u16(entry + 2);
            const qsizetype header = arrayOffset + qsizetype(eblc.u32(entry + 4));
            const int indexFormat = eblc.u16(header);
            const int imageFormat = eblc.u16(header + 2);
            const qsizetype imageData = eblc.u32(header + 4);
            if (last < first || !eblc.has(header, 8))
                return std::nullopt;
            for (int glyph = first; glyph <= last; ++glyph) {
                const qsizetype k = glyph - first;
                qsizetype start = 0;
                qsizetype end = 0;
                Bitmap bitmap;
                if (indexFormat == 1) {
                    start = eblc.u32(header + 8 + 4 * k);
                    end = eblc.u32(header + 12 + 4 * k);
                } else if (indexFormat == 3) {
                    start = eblc.u16(header + 8 + 2 * k);
                    end = eblc.u16(header + 10 + 2 * k);
                } else if (indexFormat == 2) {
                    const qsizetype size = eblc.u32(header + 8);
                    start = size * k;
                    end = start + size;
                    const qsizetype metrics = header + 12;
                    bitmap = {eblc.u8(metrics + 1),
                              eblc.u8(metrics),
                              eblc.s8(metrics + 2),
                              eblc.s8(metrics + 3),
                              eblc.u8(metrics + 4),
                              {},
                              true};
                } else {
                    return std::nullopt;
                }
                if (end <= start)
                    continue; // no bitmap for this glyph
                const qsizetype at = imageData + start;
                const qsizetype length = end - start;
                if (!ebdt.has(at, length))
                    return std::nullopt;
                if (imageFormat == 1 || imageFormat == 2) {
                    bitmap = {ebdt.u8(at + 1), ebdt.u8(at),     ebdt.s8(at + 2),
                              ebdt.s8(at + 3), ebdt.u8(at + 4), ebdt.view(at + 5, length - 5),
                              imageFormat == 2};
                } else if (imageFormat == 5 && indexFormat == 2) {
                    bitmap.data = ebdt.view(at, length);
                } else {
                    return std::nullopt;
                }
                bitmaps.insert(glyph, bitmap);
            }
        }
        return bitmaps;
    }
    return std::nullopt;
}

struct Point
{
    int x;
    int y;
};

// A glyph of the glyf table: one square contour for each run of pixels in a row. Runs that
// touch fill as one, for the font's fill rule counts every contour.
QByteArray glyphOutline(const Bitmap &bitmap, int unit, int &points, int &contours,
                        std::array<int, 4> &box)
{
    std::vector<std::array<Point, 4>> squares;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width;) {
            if (!bitmap.pixel(x, y)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < bitmap.width && bitmap.pixel(x, y))
                ++x;
            const int left = (bitmap.bearingX + from) * unit;
            const int right = (bitmap.bearingX + x) * unit;
            const int top = (bitmap.bearingY - y) * unit;
            const int bottom = top - unit;
            // Clockwise, as TrueType fills.
            squares.push_back({{{left, bottom}, {left, top}, {right, top}, {right, bottom}}});
        }
    }
    contours = int(squares.size());
    points = contours * 4;
    if (squares.empty())
        return {};
    box = {squares[0][0].x, squares[0][0].y, squares[0][2].x, squares[0][2].y};
    for (const auto &square : squares) {
        box[0] = std::min(box[0], square[0].x);
        box[1] = std::min(box[1], square[0].y);
        box[2] = std::max(box[2], square[2].x);
        box[3] = std::max(box[3], square[2].y);
    }
    Writer glyph;
    glyph.s16(qint16(contours));
    for (int value : box)
        glyph.s16(qint16(value));
    for (int c = 0; c < contours; ++c)
        glyph.u16(quint16(c * 4 + 3));
    glyph.u16(0); // no instructions
    for (int p = 0; p < points; ++p)
        glyph.u8(0x01); // on the curve; both coordinates as 16-bit steps
    Point last{0, 0};
    for (const auto &square : squares) {
        for (const Point &point : square) {
            glyph.s16(qint16(point.x - last.x));
            last.x = point.x;
        }
    }
    last = {0, 0};
    for (const auto &square : squares) {
        for (const Point &point : square) {
            glyph.s16(qint16(point.y - last.y));
            last.y = point.y;
        }
    }
    glyph.padTo4();
    return glyph.data();
}

} // namespace

QByteArray outlinedBitmapFont(const QByteArray &font, int strikeHeight, int pixelsPerEm)
{
    const Reader file(font);
    const int tableCount = file.u16(4);
    QMap<QByteArray, QByteArrayView> tables;
    for (int i = 0; i < tableCount; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        const QByteArrayView table = file.view(file.u32(entry + 8), file.u32(entry + 12));
        if (table.isNull())
            return {};
        tables.insert(file.view(entry, 4).toByteArray(), table);
    }
    for (const char *needed : {"head", "hhea", "maxp", "hmtx", "cmap", "EBLC", "EBDT"}) {
        if (!tables.contains(needed))
            return {};
    }
    const Reader head(tables["head"]);
    const Reader hhea(tables["hhea"]);
    const Reader maxp(tables["maxp"]);
    const Reader hmtx(tables["hmtx"]);
    const int unitsPerEm = head.u16(18);
    const int glyphCount = maxp.u16(4);
    const int metricCount = hhea.u16(34);
    if (unitsPerEm < 16 || pixelsPerEm < 1 || pixelsPerEm > 128 || glyphCount == 0
        || metricCount == 0 || tables["head"].size() < 54 || tables["hhea"].size() < 36
        || tables["maxp"].size() < 6 || tables["hmtx"].size() < 4 * qsizetype(metricCount))
        return {};
    const auto bitmaps =
        strikeBitmaps(Reader(tables["EBLC"]), Reader(tables["EBDT"]), strikeHeight);
    if (!bitmaps || bitmaps->isEmpty())
        return {};

    // One pixel of the strike in font units, a whole number of them to the em; the original
    // metrics, made for the strike's size, scale with it.
    constexpr int unit = 64;
    const double scale = double(unit) * strikeHeight / unitsPerEm;
    Writer glyf;
    Writer loca;
    Writer metrics;
    int maxPoints = 0;
    int maxContours = 0;
    int maxAdvance = 0;
    std::array<int, 4> fontBox{0, 0, 0, 0};
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        loca.u32(quint32(glyf.size()));
        const int original = std::min(glyph, metricCount - 1);
        int advance = int(std::lround(hmtx.u16(4 * qsizetype(original)) * scale));
        int bearing = 0;
        if (const auto found = bitmaps->constFind(glyph); found != bitmaps->cend()) {
            int points = 0;
            int contours = 0;
            std::array<int, 4> box{};
            glyf.bytes(glyphOutline(*found, unit, points, contours, box));
            advance = found->advance * unit;
            if (contours > 0) {
                bearing = box[0];
                fontBox = {std::min(fontBox[0], box[0]), std::min(fontBox[1], box[1]),
                           std::max(fontBox[2], box[2]), std::max(fontBox[3], box[3])};
            }
            maxPoints = std::max(maxPoints, points);
            maxContours = std::max(maxContours, contours);
        }
        maxAdvance = std::max(maxAdvance, advance);
        metrics.u16(quint16(advance));
        metrics.s16(qint16(bearing));
    }
    loca.u32(quint32(glyf.size()));
    if (glyf.size() > 0x7FFFFFFF
        || std::max({-fontBox[0], -fontBox[1], fontBox[2], fontBox[3], maxAdvance}) > 0x7FFF)
        return {};

    QByteArray newHead = tables["head"].toByteArray();
    putU32(newHead, 8, 0); // checksum adjustment, set below
    for (int i = 0; i < 4; ++i)
        putU16(newHead, 36 + 2 * i, quint16(qint16(fontBox[static_cast<std::size_t>(i)])));
    putU16(newHead, 18, quint16(unit * pixelsPerEm));
    putU16(newHead, 50, 1); // long offsets in loca
    QByteArray newHhea = tables["hhea"].toByteArray();
    // The line as the strike has it: ascent and descent in whole pixels.
    const auto scaled = [&](qint16 value) { return quint16(qint16(std::lround(value * scale))); };
    putU16(newHhea, 4, scaled(hhea.s16(4)));
    putU16(newHhea, 6, scaled(hhea.s16(6)));
    putU16(newHhea, 10, quint16(maxAdvance));
    putU16(newHhea, 34, quint16(glyphCount));
    QByteArray newMaxp = tables["maxp"].toByteArray();
    if (newMaxp.size() >= 32) {
        putU16(newMaxp, 6, quint16(maxPoints));
        putU16(newMaxp, 8, quint16(maxContours));
    }
    QMap<QByteArray, QByteArray> written{{"head", newHead},     {"hhea", newHhea},
                                         {"maxp", newMaxp},     {"glyf", glyf.data()},
                                         {"loca", loca.data()}, {"hmtx", metrics.data()}};
    if (tables.contains("OS/2") && tables["OS/2"].size() >= 78) {
        const Reader os2(tables["OS/2"]);
        QByteArray newOs2 = tables["OS/2"].toByteArray();
        putU16(newOs2, 68, scaled(os2.s16(68)));
        putU16(newOs2, 70, scaled(os2.s16(70)));
        putU16(newOs2, 74, scaled(os2.s16(74)));
        putU16(newOs2, 76, scaled(os2.s16(76)));
        written.insert("OS/2", newOs2);
    }
    // Without its bitmaps the font is an outline font. Without the layout tables each character
    // is drawn as its own glyph: the bitmap font's substitutes "TM" by "™" and "..." by "…", and
    // its positions are in units the outlines no longer have.
    const QList<QByteArray> leftOut{"EBLC", "EBDT", "EBSC", "GSUB", "GPOS", "GDEF"};
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (!leftOut.contains(it.key()) && !written.contains(it.key()))
            written.insert(it.key(), it.value().toByteArray());
    }

    Writer out;
    const auto count = quint16(written.size());
    int power = 1;
    int log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    out.u32(0x00010000);
    out.u16(count);
    out.u16(quint16(power * 16));
    out.u16(quint16(log));
    out.u16(quint16(count * 16 - power * 16));
    qsizetype offset = 12 + 16 * qsizetype(count);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        out.bytes(it.key());
        out.u32(checksum(it.value()));
        out.u32(quint32(offset));
        out.u32(quint32(it.value().size()));
        offset += (it.value().size() + 3) / 4 * 4;
    }
    qsizetype headAt = 0;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (it.key() == "head")
            headAt = out.size();
        out.bytes(it.value());
        out.padTo4();
    }
    putU32(out.data(), headAt + 8, 0xB1B0AFBA - checksum(out.data()));
    return out.data();
}

} // namespace tarvik
