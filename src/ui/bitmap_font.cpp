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

// Big-endian writes at the end of one buffer, which the whole font is written into.
class Writer
{
public:
    explicit Writer(QByteArray &bytes)
        : m_bytes(bytes)
    {}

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

private:
    QByteArray &m_bytes;
};

void putU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, bytes.data() + at);
}

void putU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, bytes.data() + at);
}

// The sum of the table's big-endian words, the last one filled up with zeros.
quint32 checksum(QByteArrayView table)
{
    quint32 sum = 0;
    const qsizetype whole = table.size() / 4 * 4;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += qFromBigEndian<quint32>(table.data() + i);
    for (qsizetype i = whole; i < table.size(); ++i)
        sum += quint32(quint8(table[i])) << (24 - 8 * (i - whole));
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

using Square = std::array<Point, 4>;

// What a glyph's outline adds to the font's maxima and its box.
struct Outline
{
    int points = 0;
    int contours = 0;
    std::array<int, 4> box{}; // xMin, yMin, xMax, yMax
};

// A glyph of the glyf table, written at the end of out: one square contour for each run of
// pixels in a row. Runs that touch fill as one, for the font's fill rule counts every contour.
// squares is the room the squares are worked out in, kept from glyph to glyph.
Outline glyphOutline(const Bitmap &bitmap, int unit, std::vector<Square> &squares, Writer &out)
{
    squares.clear();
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
    Outline outline;
    outline.contours = int(squares.size());
    outline.points = outline.contours * 4;
    if (squares.empty())
        return outline;
    std::array<int, 4> &box = outline.box;
    box = {squares[0][0].x, squares[0][0].y, squares[0][2].x, squares[0][2].y};
    for (const auto &square : squares) {
        box[0] = std::min(box[0], square[0].x);
        box[1] = std::min(box[1], square[0].y);
        box[2] = std::max(box[2], square[2].x);
        box[3] = std::max(box[3], square[2].y);
    }
    out.s16(qint16(outline.contours));
    for (int value : box)
        out.s16(qint16(value));
    for (int c = 0; c < outline.contours; ++c)
        out.u16(quint16(c * 4 + 3));
    out.u16(0); // no instructions
    for (int p = 0; p < outline.points; ++p)
        out.u8(0x01); // on the curve; both coordinates as 16-bit steps
    Point last{0, 0};
    for (const auto &square : squares) {
        for (const Point &point : square) {
            out.s16(qint16(point.x - last.x));
            last.x = point.x;
        }
    }
    last = {0, 0};
    for (const auto &square : squares) {
        for (const Point &point : square) {
            out.s16(qint16(point.y - last.y));
            last.y = point.y;
        }
    }
    out.padTo4();
    return outline;
}

} // namespace

QByteArray outlinedBitmapFont(const QByteArray &font, int strikeHeight, int pixelsPerEm)
{
    const Reader file(font);
    const int tableCount = file.u16(4);
    // An entry past the end would read as a table without a tag, which no font has.
    if (!file.has(0, 12 + 16 * qsizetype(tableCount)))
        return {};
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
    const auto scaled = [&](qint16 value) { return quint16(qint16(std::lround(value * scale))); };

    // The new font's tables, in the order of their tags, as the directory lists them and the file
    // holds them. Without its bitmaps the font is an outline font. Without the layout tables each
    // character is drawn as its own glyph: the bitmap font's substitutes "TM" by "™" and "..."
    // by "…", and its positions are in units the outlines no longer have.
    const bool os2 = tables.contains("OS/2") && tables["OS/2"].size() >= 78;
    QList<QByteArray> tags{"head", "hhea", "maxp", "glyf", "loca", "hmtx"};
    if (os2)
        tags.append("OS/2");
    const QList<QByteArray> leftOut{"EBLC", "EBDT", "EBSC", "GSUB", "GPOS", "GDEF"};
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (!leftOut.contains(it.key()) && !tags.contains(it.key()))
            tags.append(it.key());
    }
    std::sort(tags.begin(), tags.end());

    // The whole font in one buffer, the header and directory first, filled in at the end. Every
    // table made from the glyphs (head, hhea, hmtx, loca, maxp) comes after glyf in that order,
    // so each is written once what it holds is known.
    QByteArray bytes;
    bytes.reserve(font.size() * 4);
    Writer out(bytes);
    const auto count = quint16(tags.size());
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
    bytes.append(16 * qsizetype(count), '\0');

    std::vector<quint32> glyphOffsets;
    std::vector<std::pair<quint16, qint16>> glyphMetrics; // advance, left bearing
    std::vector<Square> squares;
    int maxPoints = 0;
    int maxContours = 0;
    int maxAdvance = 0;
    std::array<int, 4> fontBox{0, 0, 0, 0};
    qsizetype headAt = 0;
    for (qsizetype t = 0; t < tags.size(); ++t) {
        const QByteArray &tag = tags[t];
        const qsizetype start = out.size();
        if (tag == "glyf") {
            glyphOffsets.reserve(std::size_t(glyphCount) + 1);
            glyphMetrics.reserve(std::size_t(glyphCount));
            for (int glyph = 0; glyph < glyphCount; ++glyph) {
                glyphOffsets.push_back(quint32(out.size() - start));
                const int original = std::min(glyph, metricCount - 1);
                int advance = int(std::lround(hmtx.u16(4 * qsizetype(original)) * scale));
                int bearing = 0;
                if (const auto found = bitmaps->constFind(glyph); found != bitmaps->cend()) {
                    const Outline outline = glyphOutline(*found, unit, squares, out);
                    advance = found->advance * unit;
                    if (outline.contours > 0) {
                        const std::array<int, 4> &box = outline.box;
                        bearing = box[0];
                        fontBox = {std::min(fontBox[0], box[0]), std::min(fontBox[1], box[1]),
                                   std::max(fontBox[2], box[2]), std::max(fontBox[3], box[3])};
                    }
                    maxPoints = std::max(maxPoints, outline.points);
                    maxContours = std::max(maxContours, outline.contours);
                }
                maxAdvance = std::max(maxAdvance, advance);
                glyphMetrics.emplace_back(quint16(advance), qint16(bearing));
            }
            glyphOffsets.push_back(quint32(out.size() - start));
            if (out.size() - start > 0x7FFFFFFF
                || std::max({-fontBox[0], -fontBox[1], fontBox[2], fontBox[3], maxAdvance})
                       > 0x7FFF)
                return {};
        } else if (tag == "loca") {
            for (const quint32 offset : glyphOffsets)
                out.u32(offset);
        } else if (tag == "hmtx") {
            for (const auto &[advance, bearing] : glyphMetrics) {
                out.u16(advance);
                out.s16(bearing);
            }
        } else {
            out.bytes(tables[tag]);
            if (tag == "head") {
                headAt = start;
                putU32(bytes, start + 8, 0); // checksum adjustment, set below
                for (qsizetype i = 0; i < 4; ++i) {
                    putU16(bytes, start + 36 + 2 * i,
                           quint16(qint16(fontBox[static_cast<std::size_t>(i)])));
                }
                putU16(bytes, start + 18, quint16(unit * pixelsPerEm));
                putU16(bytes, start + 50, 1); // long offsets in loca
            } else if (tag == "hhea") {
                // The line as the strike has it: ascent and descent in whole pixels.
                putU16(bytes, start + 4, scaled(hhea.s16(4)));
                putU16(bytes, start + 6, scaled(hhea.s16(6)));
                putU16(bytes, start + 10, quint16(maxAdvance));
                putU16(bytes, start + 34, quint16(glyphCount));
            } else if (tag == "maxp" && tables[tag].size() >= 32) {
                putU16(bytes, start + 6, quint16(maxPoints));
                putU16(bytes, start + 8, quint16(maxContours));
            } else if (tag == "OS/2" && os2) {
                const Reader os2Table(tables[tag]);
                for (const qsizetype at : {68, 70, 74, 76})
                    putU16(bytes, start + at, scaled(os2Table.s16(at)));
            }
        }
        const qsizetype length = out.size() - start;
        out.padTo4();
        const qsizetype entry = 12 + 16 * t;
        bytes.replace(entry, 4, tag);
        putU32(bytes, entry + 4, checksum(QByteArrayView(bytes).sliced(start, length)));
        putU32(bytes, entry + 8, quint32(start));
        putU32(bytes, entry + 12, quint32(length));
    }
    putU32(bytes, headAt + 8, 0xB1B0AFBA - checksum(bytes));
    return bytes;
}

bool isWholeOutlinedFont(QByteArrayView font)
{
    const Reader file(font);
    const int count = file.u16(4);
    if (file.u32(0) != 0x00010000 || count == 0 || !file.has(0, 12 + 16 * qsizetype(count)))
        return false;
    bool head = false;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        const QByteArrayView tag = file.view(entry, 4);
        const qsizetype offset = file.u32(entry + 8);
        const qsizetype length = file.u32(entry + 12);
        if (!file.has(offset, length) || offset % 4 != 0)
            return false;
        const QByteArrayView table = font.sliced(offset, length);
        quint32 sum = checksum(table);
        // The head table's own sum leaves out its checksum adjustment.
        if (tag == "head") {
            if (length < 54)
                return false;
            head = true;
            sum -= Reader(table).u32(8);
        }
        if (sum != file.u32(entry + 4))
            return false;
    }
    return head && checksum(font) == 0xB1B0AFBA;
}

} // namespace tarvik
