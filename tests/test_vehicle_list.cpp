/*
 * Checks the list of vehicles that a handling text yields: the fixed names first, unchanged and in
 * their own order, then the further names found in the text. Each row gives raw bytes and the
 * names expected behind the fixed ones; the check splits the result at the size of the fixed list
 * and compares both parts.
 */
#include "document/field_table.h"
#include "document/vehicle_list.h"
#include "test_support.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

// The vehicles a file offers to pick, after the fixed list.
class TestVehicleList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void othersOfTheFile_data();
    void othersOfTheFile();
};

void TestVehicleList::othersOfTheFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("others"); // behind the fixed 79, in this order

    // The game's own file: its buses, bikes, boats and aircraft in the file's order, and two
    // helicopters that stand only on their flying lines.
    QTest::newRow("the game's file")
        << test::readBytes(test::dataPath(u"handling-complete.cfg"_s))
        << QStringList{u"BUS"_s,      u"HELI"_s,     u"MAN"_s,      u"VICECHEE"_s, u"BIKE"_s,
                       u"MOPED"_s,    u"DIRTBIKE"_s, u"ANGEL"_s,    u"FREEWAY"_s,  u"PREDATOR"_s,
                       u"SPEEDER"_s,  u"REEFER"_s,   u"RIO"_s,      u"SQUALO"_s,   u"TROPIC"_s,
                       u"COASTGRD"_s, u"DINGHY"_s,   u"MARQUIS"_s,  u"CUPBOAT"_s,  u"SEAPLANE"_s,
                       u"SPARROW"_s,  u"SEASPAR"_s,  u"MAVERICK"_s, u"POLMAV"_s,   u"HUNTER"_s,
                       u"RCBARON"_s,  u"RCGOBLIN"_s, u"COASTMAV"_s, u"RCCOPTER"_s};
    // LANDSTAL is dropped as one of the fixed names and the second MYCAR as a repeat; mini keeps
    // its lower case.
    QTest::newRow("a mod's vehicles, indented or tabbed, once each")
        << QByteArray("MYCAR 1 2\r\n  \tOTHER\t1\r\nLANDSTAL 1 2\r\nMYCAR 3 4\r\nmini 5\r\n")
        << QStringList{u"MYCAR"_s, u"OTHER"_s, u"mini"_s};
    // A name needs a value before the comment starts: LONELY has none on either line, CAR has the
    // 1.
    QTest::newRow("comments, headers and lone names are no vehicles")
        << QByteArray("; BOAT 1 2\r\n;\r\nLONELY\r\nLONELY ;just a note\r\nCAR 1 ; x\r\n")
        << QStringList{u"CAR"_s};
    // BOAT comes from its % line, so the plain BOAT line at the end adds nothing; a % with no name
    // behind it gives no entry.
    QTest::newRow("extra lines name their vehicle, a glued marker does not")
        << QByteArray("% BOAT 1 2\r\n!\tBIKER 1\r\n$ HELI2 1\r\n%GLUED 1 2\r\n% \r\nBOAT 1\r\n")
        << QStringList{u"BOAT"_s, u"BIKER"_s, u"HELI2"_s};
    // The literal is split because F is a hex digit: joined, the last escape would swallow the F
    // of FIRST.
    QTest::newRow("byte order mark, old Mac line ends, no final break")
        << QByteArray("\xEF\xBB\xBF"
                      "FIRST 1\rSECOND 2\rTHIRD 3")
        << QStringList{u"FIRST"_s, u"SECOND"_s, u"THIRD"_s};
    QTest::newRow("nothing loaded") << QByteArray() << QStringList();
}

void TestVehicleList::othersOfTheFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, others);

    const QStringList list = vehicleList(QString::fromLatin1(text));

    QStringList fixed;
    for (QStringView name : fields::vehicles)
        fixed.append(name.toString());
    QCOMPARE(list.first(fields::vehicles.size()), fixed);
    QCOMPARE(list.sliced(fields::vehicles.size()), others);
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestVehicleList)
#include "test_vehicle_list.moc"
