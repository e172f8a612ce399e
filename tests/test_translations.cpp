/*
 * Checks that Qt's German catalogue is found, installed and used for lookups. The data slot names
 * a translation context, an English source text and the expected German, and Qt Test runs the
 * check once per row. The translator is installed on the running application during the first row
 * and serves the later ones too.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

// Qt's own texts come in German, whatever the system's language.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtSpeaksGerman_data();
    void qtSpeaksGerman();
};

void TestTranslations::qtSpeaksGerman_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    // The context menu of every text box.
    QTest::newRow("undo") << u"QLineEdit"_s << u"&Undo"_s << u"&Rückgängig"_s;
    QTest::newRow("paste") << u"QLineEdit"_s << u"&Paste"_s << u"Einf&ügen"_s;
    // What a save that Qt refuses itself would say.
    QTest::newRow("read-only file")
        << u"QSaveFile"_s << u"Existing file %1 is not writable"_s << QString();
    QTest::newRow("permission denied") << u"QIODevice"_s << u"Permission denied"_s << QString();
}

void TestTranslations::qtSpeaksGerman()
{
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, german);
    // Static, so the installation happens in the first row alone; later rows reuse the path it
    // returned.
    static const QString loaded = installQtTranslation(*QCoreApplication::instance());
    QVERIFY2(!loaded.isEmpty(), qPrintable(qtTranslationDirectories().join(u", "_s)));
    QCOMPARE(QFileInfo(loaded).fileName(), u"qtbase_de.qm"_s);

    const QString translated =
        QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData());
    // An empty german column asks only that the text differ from the English, which leaves Qt's
    // exact wording open.
    if (german.isEmpty())
        QVERIFY2(translated != english, qPrintable(translated));
    else
        QCOMPARE(translated, german);
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestTranslations)
#include "test_translations.moc"
