#include "document/car_locator.h"
#include "document/extra_line_locator.h"
#include "document/handling_editor.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::Session;

// The values of each kind's line, or nothing for a kind without one.
using Found = QList<std::optional<QStringList>>;

QStringList valuesOf(QStringView text, const ExtraLine &line)
{
    QStringList values;
    for (const TokenSpan &span : line.values)
        values.append(text.sliced(span.offset, span.length).toString());
    return values;
}

Found foundIn(QStringView text, const ExtraLines &lines)
{
    Found found;
    for (const std::optional<ExtraLine> &line : lines)
        found.append(line ? std::optional(valuesOf(text, *line)) : std::nullopt);
    return found;
}

const std::optional<QStringList> none;

Found boat(const QStringList &values)
{
    return {values, none, none};
}

// 32 values, so that a line would also do as a vehicle's own line.
const QString values32 = u" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 "
                         u"27 28 29 30 31 32"_s;

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Found)

namespace tarvik {

// Finding a vehicle's boat, bike and flying lines.
class TestExtraLineLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locate_data();
    void locate();
    void withoutAStandardLine_data();
    void withoutAStandardLine();
    void followsWritesOfOtherLines();
    void markersFoundWhereverTheyStand();
};

void TestExtraLineLocator::locate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<Found>("found");
    // Whether the car locator takes the identifier's first occurrence as its own line.
    QTest::addColumn<bool>("standardLine");

    const QStringList three{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("boat line, CR LF")
        << u"% PREDATOR 1 2 3\r\nx"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("bike line, LF")
        << u"! BIKE 1 2 3\nx"_s << u"BIKE"_s << Found{none, three, none} << false;
    QTest::newRow("flying line, CR alone")
        << u"$ SPARROW 1 2 3\rx"_s << u"SPARROW"_s << Found{none, none, three} << false;
    QTest::newRow("last line without a line break")
        << u";\r\n% PREDATOR 1 2 3"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("tabs, runs of blanks, indented")
        << u" \t%\t PREDATOR  1\t2 \t 3 \t\r\n"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("after a byte order mark")
        << u"\u00EF\u00BB\u00BF% PREDATOR 1 2 3\r\n"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("after a byte order mark inside the text")
        << u"x\r\n\u00EF\u00BB\u00BF% PREDATOR 1 2 3\r\n"_s << u"PREDATOR"_s
        << Found{none, none, none} << false;
    QTest::newRow("after a carriage return alone")
        << u"junk\r% PREDATOR 1 2 3\r"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("two kinds of one vehicle")
        << u"% SEAPLANE 1\r\n; x\r\n$ SEAPLANE 2 3\r\n"_s << u"SEAPLANE"_s
        << Found{QStringList{u"1"_s}, none, QStringList{u"2"_s, u"3"_s}} << false;
    QTest::newRow("the first line of a kind counts")
        << u"% PREDATOR 1\r\n% PREDATOR 2\r\n"_s << u"PREDATOR"_s << boat({u"1"_s}) << false;
    QTest::newRow("a line without values")
        << u"% PREDATOR\r\n1 2 3\r\n"_s << u"PREDATOR"_s << boat({}) << false;

    // A boat line with 32 values is no standard line, and a standard line no boat line.
    QTest::newRow("boat line is no standard line")
        << u"% PREDATOR"_s + values32 + u"\r\n"_s << u"PREDATOR"_s << boat(test::tokensOf(values32))
        << false;
    QTest::newRow("standard line is no boat line")
        << u"PREDATOR"_s + values32 + u"\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << true;
    QTest::newRow("prefix of another identifier")
        << u"SEAPLANE"_s + values32 + u"\r\n% SEAPLANE 1 2\r\n"_s << u"SEA"_s
        << Found{none, none, none} << false;
    QTest::newRow("tail of another identifier")
        << u"% XSEA 1 2\r\n$ SEAPLANE 1\r\n"_s << u"SEA"_s << Found{none, none, none} << false;
    QTest::newRow("longer name searched")
        << u"% SEA 1 2\r\n"_s << u"SEAPLANE"_s << Found{none, none, none} << false;
    QTest::newRow("comment naming the vehicle")
        << u"; % PREDATOR 1 2\r\n;PREDATOR\r\n"_s << u"PREDATOR"_s << Found{none, none, none}
        << false;
    QTest::newRow("marker joined to the identifier")
        << u"%PREDATOR 1 2\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << false;
    // A stray line of that shape in front hides nothing.
    QTest::newRow("marker joined to the identifier, then the boat line")
        << u"%PREDATOR 9 9\r\n% PREDATOR 1 2 3\r\n"_s << u"PREDATOR"_s << boat(three) << false;
    QTest::newRow("doubled marker")
        << u"%% PREDATOR 1 2\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << false;
    QTest::newRow("marker inside a line")
        << u"x % PREDATOR 1 2\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << false;
    QTest::newRow("identifier on the next line")
        << u"%\r\nPREDATOR 1 2\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << false;
    QTest::newRow("identifier after a carriage return alone")
        << u"% \rPREDATOR 1 2\r\n"_s << u"PREDATOR"_s << Found{none, none, none} << false;
}

void TestExtraLineLocator::locate()
{
    QFETCH(QString, text);
    QFETCH(QString, identifier);
    QFETCH(Found, found);
    QFETCH(bool, standardLine);

    QCOMPARE(foundIn(text, ExtraLineLocator::locate(text, identifier)), found);
    QCOMPARE(CarLocator::locate(text, identifier, 33).outcome == CarLocation::Outcome::Located,
             standardLine);
    // A line read at its start is the same line; anywhere else there is none.
    const ExtraLineLocator::Index index = ExtraLineLocator::index(text);
    for (const auto &starts : index.starts) {
        for (qsizetype start : starts.at) {
            if (start != ExtraLineLocator::None)
                QVERIFY(!ExtraLineLocator::read(text, start + 1, identifier));
        }
    }
}

void TestExtraLineLocator::withoutAStandardLine_data()
{
    QTest::addColumn<QByteArray>("ownLine"); // PREDATOR's, empty for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("why");
    QTest::newRow("no line of its own")
        << QByteArray() << u"Auto konnte nicht gefunden werden!"_s
        << u"„PREDATOR“ hat keine eigene Zeile in der Datei, nur Bootsdaten; die lassen sich unter "
           u"„Zusatzdaten“ bearbeiten."_s;
    QTest::newRow("a line of 18 values")
        << QByteArray("PREDATOR 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\r\n")
        << u"Konnte Auto nicht finden!"_s
        << u"Die Zeile von „PREDATOR“ hat 18 statt 32 Werte. Die Bootsdaten lassen sich unter "
           u"„Zusatzdaten“ bearbeiten."_s;
}

// A vehicle whose own line is missing or cannot be edited still has its extra lines: they are
// what is shown, under its name, and nothing of the vehicle shown before stays.
void TestExtraLineLocator::withoutAStandardLine()
{
    QFETCH(QByteArray, ownLine);
    QFETCH(QString, message);
    QFETCH(QString, why);
    Session s;
    const QByteArray landstal = "LANDSTAL" + values32.toLatin1() + "\r\n";
    QVERIFY(s.load(landstal + ownLine + "% PREDATOR 1 2\r\n% LANDSTAL 3 4\r\n"));
    QSignalSpy changed(&s.editor, &HandlingEditor::extraLinesChanged);
    const test::TabStripProbe tabStrip(s.editor);

    s.pick(u"LANDSTAL");
    QCOMPARE(changed.size(), 1);
    QVERIFY(s.editor.extra().has(extra::Boat));
    QCOMPARE(s.editor.extraValue(extra::Boat, 1), u"4"_s);

    s.editor.getCarSuper(u"PREDATOR"_s, HandlingEditor::LineTokens);
    QCOMPARE(s.messages.texts(), QStringList{message});
    QCOMPARE(s.messages.shown.first().informative, why);
    QVERIFY(s.editor.extra().has(extra::Boat));
    QCOMPARE(s.editor.extraValue(extra::Boat, 0), u"1"_s);
    QCOMPARE(s.editor.shownName(), u"PREDATOR"_s);
    QCOMPARE(s.editor.slot(CarRecord::IdentifierSlot), u"PREDATOR"_s);
    QCOMPARE(s.editor.slot(0), u"empty"_s);
    QVERIFY(!s.editor.rangeFits());
    QVERIFY(!tabStrip.isEnabled());
    QCOMPARE(s.editor.vehicleIndex(), s.editor.vehicleList().indexOf(u"PREDATOR"_s));

    // Its values save on their own, and the vehicle stays shown.
    s.editor.setExtraValue(extra::Boat, 1, u"2.5"_s);
    QVERIFY(s.editor.hasUnsavedValues());
    s.messages.shown.clear();
    QVERIFY(s.editor.saveChanges());
    QCOMPARE(s.messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QCOMPARE(s.saved(), landstal + ownLine + "% PREDATOR 1 2.5\r\n% LANDSTAL 3 4\r\n");
    QCOMPARE(s.editor.shownName(), u"PREDATOR"_s);
    QCOMPARE(s.editor.extraValue(extra::Boat, 1), u"2.5"_s);
    QVERIFY(!s.editor.hasUnsavedValues());

    // Another file: nothing shown, no extra line.
    QVERIFY(s.load(landstal));
    QVERIFY(!s.editor.extra().hasAny());
    QVERIFY(s.editor.shownName().isEmpty());
}

void TestExtraLineLocator::followsWritesOfOtherLines()
{
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    // Every write of LANDSTAL, the first line, moves every extra line behind it.
    for (const QString &value : {u"1700.123456789"_s, u"1"_s, u"17000.5"_s}) {
        s.pick(u"LANDSTAL");
        s.editor.setSlot(0, value);
        s.write();
        s.editor.getCarSuper(u"SEAPLANE"_s, HandlingEditor::LineTokens);
        QCOMPARE(s.editor.extraValue(extra::Boat, 0), u"0.500"_s);
        QCOMPARE(s.editor.extraValue(extra::Flying, 17), u"0.0"_s);
        QCOMPARE(s.editor.extraCount(extra::Flying), 18);
    }
    QCOMPARE(s.messages.count(u"handling.cfg wurde erfolgreich gespeichert!"_s), 3);
}

// The walk reads the text in pieces of several characters: a marker is found in each place of
// a piece, and the first line of each kind still counts.
void TestExtraLineLocator::markersFoundWhereverTheyStand()
{
    for (int lead = 0; lead < 20; ++lead) {
        const QString text = QString(lead, u'x') + u"\r\n% PREDATOR 1\n"_s + QString(lead % 7, u' ')
                             + u"! PREDATOR 2\r$ PREDATOR 3\r\n% PREDATOR 4\r\n$!% PREDATOR 5"_s;
        const ExtraLines lines = ExtraLineLocator::locate(text, u"PREDATOR");
        const Found expected{QStringList{u"1"_s}, QStringList{u"2"_s}, QStringList{u"3"_s}};
        QCOMPARE(foundIn(text, lines), expected);
        QCOMPARE(lines[0]->lineStart, lead + 2);
    }
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestExtraLineLocator)
#include "test_extra_line_locator.moc"
