#include "test_support.h"
#include "ui/path_helpers.h"
#ifdef Q_OS_WIN
#include "windows_support.h"
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

class TestPathHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void tidyPath_data();
    void tidyPath();
    void canList_data();
    void canList();
    void startDirectory_data();
    void startDirectory();
    void volumeRootsOfferRootAndHome();

private:
    QString here(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir->path() : m_dir->path() + u'/' + name;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPathHelpers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(here()).mkpath(u"Spiele/Vice City – Kopie/data"_s));
    QVERIFY(test::writeBytes(here(u"Spiele/handling.cfg"_s), "x"));
}

void TestPathHelpers::tidyPath_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary directory
    QTest::addColumn<QString>("tidy");
    QTest::newRow("already tidy") << u"Spiele"_s << u"Spiele"_s;
    QTest::newRow("trailing separator") << u"Spiele/"_s << u"Spiele"_s;
    QTest::newRow("doubled separators") << u"Spiele//data"_s << u"Spiele/data"_s;
    QTest::newRow("dot and dot-dot") << u"Spiele/./x/../data"_s << u"Spiele/data"_s;
    QTest::newRow("blanks, dash and umlaut kept")
        << u"Spiele/Vice City – Kopie/"_s << u"Spiele/Vice City – Kopie"_s;
}

void TestPathHelpers::tidyPath()
{
    QFETCH(QString, path);
    QFETCH(QString, tidy);
    QCOMPARE(paths::tidyPath(here(path)), QDir::cleanPath(here(tidy)));
    // Native separators come in as well.
    QCOMPARE(paths::tidyPath(QDir::toNativeSeparators(here(path))), QDir::cleanPath(here(tidy)));
    // A root keeps its one separator.
    QCOMPARE(paths::tidyPath(QDir::rootPath()), QDir::rootPath());
}

void TestPathHelpers::canList_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("listable");
    QTest::newRow("directory") << u"Spiele"_s << true;
    QTest::newRow("directory with blanks and a dash") << u"Spiele/Vice City – Kopie"_s << true;
    QTest::newRow("file") << u"Spiele/handling.cfg"_s << false;
    QTest::newRow("missing") << u"Spiele/weg"_s << false;
}

void TestPathHelpers::canList()
{
    QFETCH(QString, path);
    QFETCH(bool, listable);
    QCOMPARE(paths::canList(here(path)), listable);
}

void TestPathHelpers::startDirectory_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("start"); // empty: the home directory
    QTest::newRow("exists") << u"Spiele/Vice City – Kopie/data"_s
                            << u"Spiele/Vice City – Kopie/data"_s;
    QTest::newRow("gone: nearest existing parent")
        << u"Spiele/Vice City – Kopie/weg/auch weg"_s << u"Spiele/Vice City – Kopie"_s;
    QTest::newRow("a file: its directory") << u"Spiele/handling.cfg"_s << u"Spiele"_s;
}

void TestPathHelpers::startDirectory()
{
    QFETCH(QString, wanted);
    QFETCH(QString, start);
    QCOMPARE(paths::startDirectory(here(wanted)), QDir::cleanPath(here(start)));
    QCOMPARE(paths::startDirectory(QDir::toNativeSeparators(here(wanted))),
             QDir::cleanPath(here(start)));
}

void TestPathHelpers::volumeRootsOfferRootAndHome()
{
    const QStringList roots = paths::volumeRoots();
    QVERIFY(!roots.isEmpty());
    QCOMPARE(roots.size(), QSet<QString>(roots.cbegin(), roots.cend()).size());
    for (const QString &root : roots)
        QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
#ifdef Q_OS_WIN
    // Drive letters only, the system's drive among them; Wine adds the Unix root as Z:.
    for (const QString &root : roots)
        QVERIFY2(root.size() == 3 && root[0].isLetter() && root.endsWith(u":/"), qPrintable(root));
    QVERIFY(roots.contains(u"C:/"_s));
    if (test::underWine())
        QVERIFY(roots.contains(u"Z:/"_s));
#else
    QCOMPARE(roots.first(), QDir::rootPath());
    QVERIFY(roots.contains(QDir::homePath()));
#endif
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestPathHelpers)
#include "test_path_helpers.moc"
