#include "outline_cache.h"

#include "bitmap_font.h"
#include "files/save_file.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

namespace tarvik {

namespace {

// What a cache starts with, and the layout that follows it: raised whenever that changes.
constexpr char Magic[] = "Tarvik outlines";
constexpr quint32 LayoutVersion = 1;
// Far more than the outlines of any font of a few dozen kilobytes take: a larger file is no cache
// of ours, and is not read.
constexpr qint64 MaxCacheSize = qint64(8) * 1024 * 1024;

// What the outlines were made from, as the cache's header holds it.
QByteArray keyOf(const QByteArray &font, const QDateTime &modified, int strikeHeight,
                 int pixelsPerEm)
{
    QByteArray key;
    QDataStream stream(&key, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream.writeRawData(Magic, sizeof Magic);
    stream << LayoutVersion << OutlinedBitmapFontVersion << qint32(strikeHeight)
           << qint32(pixelsPerEm) << qint64(font.size()) << modified.toMSecsSinceEpoch();
    const QByteArray hash = QCryptographicHash::hash(font, QCryptographicHash::Blake2b_256);
    stream.writeRawData(hash.constData(), int(hash.size()));
    return key;
}

// The outlines the cache holds for key, or nothing: every byte of the header as the key has it,
// then the length of the outlines, then the outlines, whole, and nothing after them.
QByteArray outlinesIn(const QByteArray &cache, const QByteArray &key)
{
    const qsizetype lengthAt = key.size();
    const qsizetype outlinesAt = lengthAt + 4;
    if (cache.size() < outlinesAt || !cache.startsWith(key))
        return {};
    const quint32 length = qFromBigEndian<quint32>(cache.constData() + lengthAt);
    if (cache.size() - outlinesAt != qsizetype(length))
        return {};
    QByteArray outlines = cache.sliced(outlinesAt);
    return isWholeOutlinedFont(outlines) ? outlines : QByteArray();
}

QByteArray readUpTo(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return {};
    // Its size as it was looked at: more would be no cache this program wrote.
    return file.read(file.size());
}

} // namespace

QByteArray cachedOutlinedFont(const QString &fontFile, const QString &cacheFile, int strikeHeight,
                              int pixelsPerEm)
{
    QFile file(fontFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray font = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    const QByteArray key = keyOf(font, file.fileTime(QFileDevice::FileModificationTime).toUTC(),
                                 strikeHeight, pixelsPerEm);
    if (!cacheFile.isEmpty()) {
        if (QByteArray outlines = outlinesIn(readUpTo(cacheFile, MaxCacheSize), key);
            !outlines.isEmpty())
            return outlines;
    }
    QByteArray outlines = outlinedBitmapFont(font, strikeHeight, pixelsPerEm);
    if (outlines.isEmpty() || cacheFile.isEmpty()
        || !QDir().mkpath(QFileInfo(cacheFile).absolutePath()))
        return outlines;
    QByteArray cache = key;
    cache.reserve(key.size() + 4 + outlines.size());
    char length[4];
    qToBigEndian<quint32>(quint32(outlines.size()), length);
    cache.append(length, 4);
    cache.append(outlines);
    // A cache that cannot be written is made again by the next start.
    writeFileAtomically(cacheFile, cache);
    return outlines;
}

QString outlineCacheFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/ms-sans-serif-outlines");
}

} // namespace tarvik
