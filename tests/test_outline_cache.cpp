#include "test_support.h"
#include "ui/bitmap_font.h"
#include "ui/outline_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

namespace {

// Where Debian's fonts-wine puts the bitmap font that the program outlines.
const QString wineFont = u"/usr/share/wine/fonts/ms_sans_serif.ttf"_s;

} // namespace

// The program font's outlines, made once and read from the user's cache folder after that.
class TestOutlineCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aGoodCacheIsRead();
    void everyOtherCacheIsMadeAnew_data();
    void everyOtherCacheIsMadeAnew();
    void noFontNoCache();
    void cacheInTheUsersCacheFolder();

private:
    QString copyOfFont(const QString &name) const;
    // The cache that a first start leaves, made in a folder of its own.
    QByteArray freshCache(const QString &font, int pixelsPerEm = 11) const;

    QByteArray m_font;
    QByteArray m_outlines; // what the conversion makes of m_font
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutlineCache::initTestCase()
{
    QFile file(wineFont);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("fonts-wine is not installed");
    m_font = file.readAll();
    m_outlines = outlinedBitmapFont(m_font, 13, 11);
    QVERIFY(isWholeOutlinedFont(m_outlines));
}

void TestOutlineCache::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestOutlineCache::cleanup()
{
    m_dir.reset();
}

QString TestOutlineCache::copyOfFont(const QString &name) const
{
    const QString path = m_dir->filePath(name);
    return test::writeBytes(path, m_font) ? path : QString();
}

QByteArray TestOutlineCache::freshCache(const QString &font, int pixelsPerEm) const
{
    const QTemporaryDir fresh;
    const QString cache = fresh.filePath(u"outlines"_s);
    if (cachedOutlinedFont(font, cache, 13, pixelsPerEm)
        != outlinedBitmapFont(m_font, 13, pixelsPerEm))
        return {};
    return test::readBytes(cache);
}

// A cache that fits its font is what a start reads: whatever whole font it holds, not the
// conversion's.
void TestOutlineCache::aGoodCacheIsRead()
{
    const QString font = copyOfFont(u"font.ttf"_s);
    QByteArray cache = freshCache(font);
    QVERIFY(!cache.isEmpty());
    QVERIFY(cache.endsWith(m_outlines));
    // The outlines for another pixel size: a whole font, only not the one the conversion makes.
    const QByteArray other = outlinedBitmapFont(m_font, 13, 12);
    QVERIFY(other != m_outlines && isWholeOutlinedFont(other));
    cache.replace(cache.size() - m_outlines.size(), m_outlines.size(), other);
    const QString path = m_dir->filePath(u"outlines"_s);
    QVERIFY(test::writeBytes(path, cache));

    QCOMPARE(cachedOutlinedFont(font, path, 13, 11), other);
    QCOMPARE(test::readBytes(path), cache);
}

void TestOutlineCache::everyOtherCacheIsMadeAnew_data()
{
    QTest::addColumn<QString>("damage");
    // Caches of every kind that does not fit: none, another program's file, one cut short, one
    // that is longer, one changed anywhere, one made from another font or another time of it,
    // for another size, by another converter or in another layout, one too large to read, and
    // no file at all but a folder.
    for (const char *damage :
         {"missing", "empty", "another program's file", "the header only", "cut short",
          "a byte more", "a byte of the outlines changed", "a byte of the header changed",
          "another font", "the font changed since", "the font touched since", "another strike",
          "another converter", "another layout", "too large to read", "a folder"})
        QTest::newRow(damage) << QString::fromLatin1(damage);
}

// Never trusted: what does not fit is made afresh, and written anew, whole; a folder in the way
// costs only the conversion.
void TestOutlineCache::everyOtherCacheIsMadeAnew()
{
    QFETCH(QString, damage);
    const QString font = copyOfFont(u"font.ttf"_s);
    const QByteArray good = freshCache(font);
    QVERIFY(!good.isEmpty());
    const QString path = m_dir->filePath(u"cache/outlines"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The outlines start where the header's length of them ends; the header starts with the
    // name of the cache, then the layout's and the converter's versions.
    const qsizetype header = good.size() - m_outlines.size();
    constexpr qsizetype layoutAt = sizeof("Tarvik outlines") + 3;
    constexpr qsizetype converterAt = layoutAt + 4;
    QByteArray cache = good;
    int pixelsPerEm = 11;
    // Bytes behind its tables change no outline of a font, but make it another file.
    const QByteArray longerFont = m_font + QByteArray(4, '\0');
    if (damage == u"empty")
        cache.clear();
    else if (damage == u"another program's file")
        cache = QByteArray(good.size(), 'x');
    else if (damage == u"the header only")
        cache.truncate(header);
    else if (damage == u"cut short")
        cache.chop(1);
    else if (damage == u"a byte more")
        cache.append('\0');
    else if (damage == u"a byte of the outlines changed")
        cache[header + m_outlines.size() / 2] = char(cache[header + m_outlines.size() / 2] ^ 1);
    else if (damage == u"a byte of the header changed")
        cache[header / 2] = char(cache[header / 2] ^ 1);
    else if (damage == u"another strike")
        pixelsPerEm = 12;
    else if (damage == u"another converter")
        cache[converterAt] = char(cache[converterAt] + 1);
    else if (damage == u"another layout")
        cache[layoutAt] = char(cache[layoutAt] + 1);
    else if (damage == u"too large to read")
        cache.append(QByteArray(qsizetype(8) * 1024 * 1024, '\0'));
    if (damage == u"a folder")
        QVERIFY(QDir().mkpath(path));
    else if (damage != u"missing")
        QVERIFY(test::writeBytes(path, cache));
    if (damage == u"another font") {
        // The cache of another font, and that font in its place afterwards.
        QVERIFY(test::writeBytes(font, longerFont));
        QVERIFY(!cachedOutlinedFont(font, path, 13, 11).isEmpty());
        QVERIFY(test::writeBytes(font, m_font));
    }
    if (damage == u"the font changed since")
        QVERIFY(test::writeBytes(font, longerFont));
    if (damage == u"the font touched since") {
        QFile file(font);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                 QFileDevice::FileModificationTime));
    }

    const QByteArray outlines = cachedOutlinedFont(font, path, 13, pixelsPerEm);

    QCOMPARE(outlines, outlinedBitmapFont(m_font, 13, pixelsPerEm));
    QVERIFY(!outlines.isEmpty());
    if (damage == u"a folder") {
        QVERIFY(QFileInfo(path).isDir());
        return;
    }
    // A cache as a first start leaves it, read as it is by the next start, and nothing else
    // beside it.
    const QByteArray written = test::readBytes(path);
    QVERIFY(written.endsWith(outlines));
    QVERIFY(written.size() == header + outlines.size());
    QCOMPARE(cachedOutlinedFont(font, path, 13, pixelsPerEm), outlines);
    QCOMPARE(test::readBytes(path), written);
    QCOMPARE(written, freshCache(font, pixelsPerEm));
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"outlines"_s});
}

void TestOutlineCache::noFontNoCache()
{
    const QString path = m_dir->filePath(u"outlines"_s);
    QCOMPARE(cachedOutlinedFont(m_dir->filePath(u"missing.ttf"_s), path, 13, 11), QByteArray());
    QVERIFY(!QFileInfo::exists(path));
    // A font that cannot be outlined leaves no cache either.
    const QString text = m_dir->filePath(u"text.ttf"_s);
    QVERIFY(test::writeBytes(text, "handling.cfg"));
    QCOMPARE(cachedOutlinedFont(text, path, 13, 11), QByteArray());
    QVERIFY(!QFileInfo::exists(path));
}

// The tests have a cache folder of their own, as they have a settings folder.
void TestOutlineCache::cacheInTheUsersCacheFolder()
{
    const QString path = outlineCacheFile();
    QVERIFY(!path.isEmpty());
#ifndef Q_OS_WIN
    QVERIFY2(path.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + u'/'), qPrintable(path));
#endif
}

QTEST_GUILESS_MAIN(TestOutlineCache)
#include "test_outline_cache.moc"
