/*
 * Checks the table of the 32 flags and the functions that read a flag text as a hexadecimal number
 * and switch one bit in it. The rows of readAndTick_data() each give a text, a bit and the text
 * wanted after the tick. readAndTick() compares the reading first, then the ticked text, and reads
 * that text again where the tick was allowed. The tests share no state, so one does not need
 * another to have run.
 */
#include "document/flags.h"

#include <QSet>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

// A vehicle's flags as the game reads them, and as a tick writes them back.
class TestFlags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table();
    // QtTest calls this before readAndTick() and runs that once for each row. The two are tied by
    // the _data suffix alone, so rename them together.
    void readAndTick_data();
    void readAndTick();
};

// One entry for each bit, the game's names in the order of its bits.
void TestFlags::table()
{
    // 27 names, for bits 0 to 26. Past the end names.value() gives an empty string, so bits 27 to
    // 31 must have no game name in the table.
    const QStringList names{
        u"1G_BOOST"_s,        u"2G_BOOST"_s,      u"REV_BONNET"_s,     u"HANGING_BOOT"_s,
        u"NO_DOORS"_s,        u"IS_VAN"_s,        u"IS_BUS"_s,         u"IS_LOW"_s,
        u"DBL_EXHAUST"_s,     u"TAILGATE_BOOT"_s, u"NOSWING_BOOT"_s,   u"NONPLAYER_STABILISER"_s,
        u"NEUTRALHANDLING"_s, u"HAS_NO_ROOF"_s,   u"IS_BIG"_s,         u"HALOGEN_LIGHTS"_s,
        u"IS_BIKE"_s,         u"IS_HELI"_s,       u"IS_PLANE"_s,       u"IS_BOAT"_s,
        u"NO_EXHAUST"_s,      u"REARWHEEL_1ST"_s, u"HANDBRAKE_TYRE"_s, u"SIT_IN_BOAT"_s,
        u"FAT_REARW"_s,       u"NARROW_FRONTW"_s, u"GOOD_INSAND"_s};
    QCOMPARE(flags::Count, 32);
    // A set drops duplicates, so its size reaches 32 only if no two captions are alike.
    QSet<QString> captions;
    for (int bit = 0; bit < flags::Count; ++bit) {
        const flags::Flag &flag = flags::table[static_cast<std::size_t>(bit)];
        QCOMPARE(flag.gameName.toString(), names.value(bit));
        QVERIFY(!flag.caption.isEmpty());
        captions.insert(flag.caption.toString());
    }
    QCOMPARE(captions.size(), flags::Count);
    QCOMPARE(flags::table[31].caption, u"Bit 31");
}

void TestFlags::readAndTick_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<quint32>("value"); // what the game reads
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("written"); // the text after the tick

    // 0xC00B has bit 4 (0x10) clear; setting it gives 0xC01B.
    QTest::newRow("C00B, bit 4 on") << u"C00B"_s << true << 0xC00Bu << 4 << true << u"C01B"_s;
    QTest::newRow("C00B, bit 0 off") << u"C00B"_s << true << 0xC00Bu << 0 << false << u"C00A"_s;
    QTest::newRow("C00B, bit 0 on already")
        << u"C00B"_s << true << 0xC00Bu << 0 << true << u"C00B"_s;
    QTest::newRow("C00B, a fifth digit")
        << u"C00B"_s << true << 0xC00Bu << 16 << true << u"1C00B"_s;
    // b is 1011 in binary; without bit 1 it is 1001, so c00b becomes c009.
    QTest::newRow("lower case stays") << u"c00b"_s << true << 0xC00Bu << 1 << false << u"c009"_s;
    QTest::newRow("lower case f") << u"ff"_s << true << 0xFFu << 8 << true << u"1ff"_s;
    // 0xAB with bit 2 is 0xAF. Mixed spelling comes back in capitals.
    QTest::newRow("mixed case, capitals") << u"aB"_s << true << 0xABu << 2 << true << u"AF"_s;
    // A bit already as wanted changes nothing, not even the spelling.
    QTest::newRow("mixed case, bit 0 on already")
        << u"aB"_s << true << 0xABu << 0 << true << u"aB"_s;
    QTest::newRow("leading zeros stay") << u"0020"_s << true << 0x20u << 0 << true << u"0021"_s;
    // The width stays at four digits even when the value falls to 0.
    QTest::newRow("leading zeros, last bit off")
        << u"0020"_s << true << 0x20u << 5 << false << u"0000"_s;
    QTest::newRow("440010, the highest bit")
        << u"440010"_s << true << 0x440010u << 31 << true << u"80440010"_s;
    QTest::newRow("zero") << u"0"_s << true << 0u << 4 << true << u"10"_s;
    QTest::newRow("no letters before: capitals") << u"8"_s << true << 8u << 1 << true << u"A"_s;
    QTest::newRow("every bit, the highest off")
        << u"FFFFFFFF"_s << true << 0xFFFFFFFFu << 31 << false << u"7FFFFFFF"_s;
    QTest::newRow("prefix stays") << u"0x20"_s << true << 0x20u << 0 << true << u"0x21"_s;
    QTest::newRow("seven digits of the game's file")
        << u"2000100"_s << true << 0x2000100u << 0 << true << u"2000101"_s;
    // What the game does not read whole is never written.
    QTest::newRow("1G") << u"1G"_s << false << 1u << 0 << false << u"1G"_s;
    QTest::newRow("empty") << QString() << false << 0u << 3 << true << QString();
    // The sign still yields a value, -1 as 32 bits, but the text does not count as whole, so a
    // tick leaves it alone.
    QTest::newRow("a sign") << u"-1"_s << false << 0xFFFFFFFFu << 0 << false << u"-1"_s;
    QTest::newRow("more than 32 bits")
        << u"123456789"_s << false << 0xFFFFFFFFu << 0 << false << u"123456789"_s;
    QTest::newRow("prefix alone") << u"0x"_s << false << 0u << 0 << true << u"0x"_s;
    QTest::newRow("start text of the box") << u"Text1"_s << false << 0u << 0 << true << u"Text1"_s;
    // No bit of the flags: nothing is written.
    QTest::newRow("bit 32") << u"C00A"_s << true << 0xC00Au << 32 << true << u"C00A"_s;
    QTest::newRow("bit -1") << u"C00A"_s << true << 0xC00Au << -1 << true << u"C00A"_s;
}

void TestFlags::readAndTick()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(quint32, value);
    QFETCH(int, bit);
    QFETCH(bool, on);
    QFETCH(QString, written);

    const flags::Reading reading = flags::read(text);
    QCOMPARE(reading.whole, whole);
    QCOMPARE(reading.value, value);
    // The note is empty exactly when the text was read whole.
    QCOMPARE(flags::readingNote(text).isEmpty(), whole);

    const QString ticked = flags::withBit(text, bit, on);
    QCOMPARE(ticked, written);
    // This also keeps the shift below defined: shifting a quint32 by -1 or by 32 is undefined in
    // C++.
    if (!whole || bit < 0 || bit >= flags::Count)
        return;
    // Only that bit changed; the others read as they were.
    const flags::Reading after = flags::read(ticked);
    QVERIFY(after.whole);
    const quint32 mask = quint32(1) << bit;
    QCOMPARE(after.value & ~mask, value & ~mask);
    QCOMPARE((after.value & mask) != 0, on);
}

} // namespace tarvik

// Runs without a GUI application. The moc file must follow, as the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(tarvik::TestFlags)
#include "test_flags.moc"
