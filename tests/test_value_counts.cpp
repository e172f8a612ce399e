/*
 * Checks which value counts are reported for a handling text, and the German note that goes with
 * them. Both tests are driven by rows that mix fixture files with lines built by line(). An empty
 * list of counts means that there is nothing to report: either a listed vehicle has 32 values, or
 * the text has no listed vehicle at all. The note's two parts must be both empty or both filled.
 */
#include "document/value_counts.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// A line of the identifier and count values.
QString line(const QString &identifier, int count, const QString &end = u"\r\n"_s)
{
    QStringList values;
    // The values run 1.5, 2.5 and so on: IDAHO with a count of 3 gives "IDAHO 1.5 2.5 3.5" and the
    // line end.
    for (int k = 0; k < count; ++k)
        values.append(QString::number(k + 1) + u".5"_s);
    return identifier + u' ' + values.join(u' ') + end;
}

QString fixture(const QString &name)
{
    // Latin-1 turns each byte into one character, so no byte is lost or merged whatever the file
    // holds.
    return QString::fromLatin1(test::readBytes(test::dataPath(name)));
}

} // namespace

// Which files are told, right after the load, that they are no handling file of this game.
class TestValueCounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foreignValueCounts_data();
    void foreignValueCounts();
    void note_data();
    void note();
};

void TestValueCounts::foreignValueCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("counts");
    const QString header = u"; handling\r\n;\r\n"_s;
    QTest::newRow("this game's file") << fixture(u"handling-complete.cfg"_s) << QList<int>{};
    QTest::newRow("this game's file, tabbed") << fixture(u"handling-tabbed.cfg"_s) << QList<int>{};
    QTest::newRow("the previous game's file") << fixture(u"previous-game.cfg"_s) << QList<int>{31};
    QTest::newRow("no vehicle of the list") << fixture(u"no-listed-vehicle.cfg"_s) << QList<int>{};
    QTest::newRow("empty file") << QString() << QList<int>{};
    // One line of this game's kind is enough: the rest is the user's business.
    QTest::newRow("one line of 32 among lines of 31")
        << header + line(u"LANDSTAL"_s, 31) + line(u"IDAHO"_s, 32) + line(u"STINGER"_s, 31)
        << QList<int>{};
    // The counts come in ascending order, not in the order of the lines: 35 stands first in the
    // text, 31 first in the result.
    QTest::newRow("lines of 31 and 35")
        << header + line(u"LANDSTAL"_s, 35) + line(u"IDAHO"_s, 31) << QList<int>{31, 35};
    // Only a vehicle of the list, as the first token of its line, counts.
    QTest::newRow("32 values, but no listed vehicle")
        << header + line(u"BUS"_s, 32) + line(u"LANDSTAL"_s, 31) << QList<int>{31};
    // Were the comment line read as a vehicle's, its three values would make the result 3 and 31.
    QTest::newRow("listed name inside a comment")
        << header + u"; LANDSTAL 1 2 3\r\n"_s + line(u"IDAHO"_s, 31) << QList<int>{31};
    QTest::newRow("line feeds alone")
        << line(u"LANDSTAL"_s, 31, u"\n"_s) + line(u"IDAHO"_s, 31, u"\n"_s) << QList<int>{31};
    QTest::newRow("last line without a line break")
        << line(u"LANDSTAL"_s, 31) + line(u"IDAHO"_s, 32, QString()) << QList<int>{};
    QTest::newRow("byte order mark")
        << u"\u00EF\u00BB\u00BF"_s + line(u"LANDSTAL"_s, 32) << QList<int>{};
    QTest::newRow("indented lines") << u"  "_s + line(u"LANDSTAL"_s, 31) << QList<int>{31};
    // A comment behind the values is no value: the game stops reading there.
    QTest::newRow("this game's file, notes behind the values")
        << fixture(u"commented.cfg"_s) << QList<int>{};
    // The last token becomes "32.5;v2" and must still count as a value: dropped whole, it would
    // leave 31 values and the line would be reported.
    QTest::newRow("comment glued to the last value")
        << header + line(u"LANDSTAL"_s, 32).replace(u"\r\n"_s, u";v2\r\n"_s) << QList<int>{};
    QTest::newRow("the next game's file") << fixture(u"next-game.cfg"_s) << QList<int>{35};
}

void TestValueCounts::foreignValueCounts()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, counts);
    // The qualified name reaches the free function; inside the class the plain name means this
    // test slot.
    QCOMPARE(tarvik::foreignValueCounts(text), counts);
}

void TestValueCounts::note_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found"); // empty: no note
    QTest::newRow("this game's file") << fixture(u"handling-complete.cfg"_s) << QString();
    QTest::newRow("one value short")
        << fixture(u"previous-game.cfg"_s) << u"Gefunden: Zeilen mit 31 statt 32 Werten."_s;
    QTest::newRow("notes behind the values") << fixture(u"commented.cfg"_s) << QString();
    QTest::newRow("three values more")
        << fixture(u"next-game.cfg"_s) << u"Gefunden: Zeilen mit 35 statt 32 Werten."_s;
    // The lines have 35, 31 and 30 values in that order; the note sorts the counts and puts "oder"
    // before the last one.
    QTest::newRow("three kinds") << line(u"LANDSTAL"_s, 35) + line(u"IDAHO"_s, 31)
                                        + line(u"PONY"_s, 30)
                                 << u"Gefunden: Zeilen mit 30, 31 oder 35 statt 32 Werten."_s;
}

void TestValueCounts::note()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    const LayoutNote note = layoutNote(text);
    QCOMPARE(note.informative, found);
    QCOMPARE(note.text.isEmpty(), found.isEmpty());
    if (!found.isEmpty())
        QVERIFY(note.text.startsWith(
            u"Diese Datei sieht nicht wie eine handling.cfg von GTA Vice City aus."_s));
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestValueCounts)
#include "test_value_counts.moc"
