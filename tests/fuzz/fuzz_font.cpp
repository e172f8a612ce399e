// One input: a mode byte, then what it reads. Mode 0: the rest is a TrueType font, outlined as
// the program outlines its font; whatever comes of it is nothing or a whole outline font, with
// the glyphs of the font and no bitmaps. Mode 1: two bytes of a font's length, the font, then
// edits of the cache that a first start leaves for it, four bytes each; the edited cache lies in
// the cache folder at the next start, which uses it only where it is what a start writes (the
// outlines whole), and otherwise makes the outlines afresh and writes the cache anew, whole.

#include "ui/bitmap_font.h"
#include "ui/outline_cache.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarvik {
namespace {

// The program's strike of its font and the pixel size it outlines it at.
constexpr int StrikeHeight = 13;
constexpr int PixelsPerEm = 11;

[[noreturn]] void fail(const char *what, const QByteArray &font, const QByteArray &cache = {})
{
    std::fprintf(stderr, "\n*** tarvik font fuzz: %s\n    font: %s\n    cache: %s\n", what,
                 font.left(400).toHex().constData(), cache.left(400).toHex().constData());
    std::fflush(stderr);
    std::abort();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// The table of that tag in a font whose directory lies inside it, the last one of the tag, as the
// converter reads it; null where there is none.
QByteArrayView tableOf(QByteArrayView font, QByteArrayView tag)
{
    const auto u32 = [&](qsizetype at) {
        return qsizetype(qFromBigEndian<quint32>(font.data() + at));
    };
    const int count = font.size() < 6 ? 0 : qFromBigEndian<quint16>(font.data() + 4);
    QByteArrayView table;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * qsizetype(i);
        if (entry + 16 > font.size())
            break;
        const qsizetype offset = u32(entry + 8);
        const qsizetype length = u32(entry + 12);
        if (font.sliced(entry, 4) == tag && offset <= font.size() - length)
            table = font.sliced(offset, length);
    }
    return table;
}

quint16 u16At(QByteArrayView table, qsizetype at)
{
    return qFromBigEndian<quint16>(table.data() + at);
}

// What the converter promises of what it makes of font: nothing, or a whole font of outlines
// with the original's glyphs at the pixel size asked for, its bitmaps left out, the same at a
// second conversion.
QByteArray checkedOutlines(const QByteArray &font)
{
    QByteArray outlines = outlinedBitmapFont(font, StrikeHeight, PixelsPerEm);
    if (outlinedBitmapFont(font, StrikeHeight, PixelsPerEm) != outlines)
        fail("a second conversion gives other outlines", font);
    if (outlines.isEmpty())
        return outlines;
    if (!isWholeOutlinedFont(outlines))
        fail("outlines that are not a whole font", font);
    for (const char *tag : {"EBLC", "EBDT", "EBSC", "GSUB", "GPOS", "GDEF"}) {
        if (!tableOf(outlines, tag).isNull())
            fail("outlines that keep a bitmap or layout table", font);
    }
    const QByteArrayView head = tableOf(outlines, "head");
    const QByteArrayView maxp = tableOf(outlines, "maxp");
    const QByteArrayView hhea = tableOf(outlines, "hhea");
    const QByteArrayView loca = tableOf(outlines, "loca");
    const QByteArrayView glyf = tableOf(outlines, "glyf");
    const QByteArrayView hmtx = tableOf(outlines, "hmtx");
    if (maxp.size() < 6 || hhea.size() < 36 || loca.isNull() || glyf.isNull() || hmtx.isNull())
        fail("outlines without the tables of an outline font", font);
    if (u16At(head, 18) != 64 * PixelsPerEm || u16At(head, 50) != 1)
        fail("outlines of another size or with short offsets", font);
    const int glyphs = u16At(maxp, 4);
    if (glyphs != u16At(tableOf(font, "maxp"), 4) || u16At(hhea, 34) != glyphs
        || hmtx.size() != 4 * qsizetype(glyphs) || loca.size() != 4 * (qsizetype(glyphs) + 1))
        fail("outlines with another number of glyphs", font);
    quint32 previous = 0;
    for (qsizetype at = 0; at < loca.size(); at += 4) {
        const quint32 offset = qFromBigEndian<quint32>(loca.data() + at);
        if (offset < previous || offset % 4 != 0)
            fail("glyph offsets out of order", font);
        previous = offset;
    }
    if (previous != quint32(glyf.size()))
        fail("glyph offsets that do not end with the glyphs", font);
    if (!outlinedBitmapFont(outlines, StrikeHeight, PixelsPerEm).isEmpty())
        fail("outlines that are outlined again", font);
    return outlines;
}

const QString &workDirectory()
{
    static QTemporaryDir directory(QDir::tempPath() + QStringLiteral("/tarvik-fuzz-font-XXXXXX"));
    if (!directory.isValid())
        std::abort();
    static const QString path = directory.path();
    return path;
}

// The cache edited as edits says, four bytes an edit: its kind, an offset and a value. outlines
// is what the cache holds, the last bytes of it.
QByteArray edited(QByteArray cache, QByteArrayView edits, const QByteArray &font,
                  const QByteArray &outlines)
{
    for (qsizetype i = 0; i + 4 <= edits.size(); i += 4) {
        const int kind = quint8(edits[i]) % 6;
        const qsizetype at = qFromBigEndian<quint16>(edits.data() + i + 1) % (cache.size() + 1);
        const auto value = quint8(edits[i + 3]);
        const qsizetype lengthAt = cache.size() - outlines.size() - 4;
        switch (kind) {
        case 0: // a byte changed
            if (at < cache.size())
                cache[at] = char(cache[at] ^ value);
            break;
        case 1: // cut short
            cache.truncate(at);
            break;
        case 2: // a byte put in
            cache.insert(at, char(value));
            break;
        case 3: // a byte taken out
            cache.remove(at, 1);
            break;
        case 4: // the whole outlines of another pixel size, with their length
            if (lengthAt >= 0 && cache.endsWith(outlines)) {
                const QByteArray other = outlinedBitmapFont(font, StrikeHeight, 1 + value % 128);
                char length[4];
                qToBigEndian<quint32>(quint32(other.size()), length);
                cache.truncate(lengthAt);
                cache.append(length, 4);
                cache.append(other);
            }
            break;
        default: // the length changed
            if (lengthAt >= 0) {
                const quint32 length = qFromBigEndian<quint32>(cache.constData() + lengthAt);
                qToBigEndian<quint32>(length + value - 128, cache.data() + lengthAt);
            }
            break;
        }
    }
    return cache;
}

void checkCache(const QByteArray &font, QByteArrayView edits)
{
    const QDir work(workDirectory());
    const QString fontFile = work.filePath(QStringLiteral("font.ttf"));
    const QString folder = work.filePath(QStringLiteral("cache"));
    const QString cacheFile = folder + QStringLiteral("/outlines");
    const QString firstFile = work.filePath(QStringLiteral("first"));
    QDir(folder).removeRecursively();
    QFile::remove(firstFile);
    writeFile(fontFile, font);

    const QByteArray fresh = checkedOutlines(font);
    // What a first start leaves: the key, the outlines' length, the outlines.
    if (cachedOutlinedFont(fontFile, firstFile, StrikeHeight, PixelsPerEm) != fresh)
        fail("a first start that does not give the conversion", font);
    const QByteArray first = readFile(firstFile);
    if (fresh.isEmpty() ? QFile::exists(firstFile) : !first.endsWith(fresh))
        fail("a first start that leaves no cache of the conversion", font, first);
    const qsizetype keySize = first.size() - fresh.size() - 4;
    if (!fresh.isEmpty()
        && (keySize <= 0
            || qFromBigEndian<quint32>(first.constData() + keySize) != quint32(fresh.size())))
        fail("a first start that leaves a cache without the outlines' length", font, first);

    const QByteArray cache =
        fresh.isEmpty() ? edits.toByteArray() : edited(first, edits, font, fresh);
    if (!QDir().mkpath(folder))
        std::abort();
    writeFile(cacheFile, cache);

    const QByteArray outlines = cachedOutlinedFont(fontFile, cacheFile, StrikeHeight, PixelsPerEm);
    const QByteArray written = readFile(cacheFile);
    if (outlines == fresh) {
        // Made afresh: the cache as a first start leaves it; with nothing to outline, untouched.
        if (written != (fresh.isEmpty() ? cache : first))
            fail("outlines made afresh without the cache written anew", font, cache);
    } else {
        // Used as it lies: only what a start writes, its outlines whole.
        if (fresh.isEmpty())
            fail("a cache used for a font that cannot be outlined", font, cache);
        char length[4];
        qToBigEndian<quint32>(quint32(outlines.size()), length);
        if (!isWholeOutlinedFont(outlines) || written != cache
            || cache != first.left(keySize) + QByteArray(length, 4) + outlines)
            fail("a cache used that a start does not write", font, cache);
    }
    if (QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        != QStringList{QStringLiteral("outlines")})
        fail("files beside the cache", font, cache);
    // The next start reads the same, and leaves the cache as it is.
    if (cachedOutlinedFont(fontFile, cacheFile, StrikeHeight, PixelsPerEm) != outlines
        || readFile(cacheFile) != written)
        fail("the next start reads another cache", font, written);
}

} // namespace
} // namespace tarvik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The reader must take any bytes, an outline font's check too.
    (void)tarvik::isWholeOutlinedFont(input.sliced(1));
    if (quint8(input[0]) % 2 == 0) {
        (void)tarvik::checkedOutlines(input.sliced(1).toByteArray());
        return 0;
    }
    if (size < 3)
        return 0;
    const qsizetype length =
        std::min<qsizetype>(qFromBigEndian<quint16>(input.data() + 1), input.size() - 3);
    tarvik::checkCache(input.sliced(3, length).toByteArray(), input.sliced(3 + length));
    return 0;
}
