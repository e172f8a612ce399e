/*
 * Checks the fixed tables behind the handling editor (fields per slot, tabs, choice lists, vehicle
 * names) and the code that reads values by them. Most expectations are written out here as
 * literals, so a deliberate change to a table has to be made in both places. The tables point at
 * one another by index: a field holds the position of its tab and of its choice list, and the list
 * holds the slot its code goes to, which is why order is tested as strictly as content. Later
 * tests go through HandlingEditor and CarRecord to check that picking, typing and storing agree
 * with those tables. No state is shared between tests; those that need a record, an editor or a
 * loaded file build their own.
 */
#include "document/car_record.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/number_reading.h"
#include "test_support.h"
#include "tuning/multituning.h"
#include "tuning/presets.h"

#include <QSet>
#include <QtTest>

namespace tarvik {

using namespace Qt::StringLiterals;

namespace {

// Stands for "no such index" in the two helpers and for "no entry" in the expected positions;
// indices start at 0, so it cannot collide with one. The pick test compares the editor's own
// position with it when nothing was picked, so it has to match what the editor reports then.
constexpr int NoPosition = -1;

// Searches by exact name and returns the index in fields::choiceLists, the same number a field
// keeps in its choiceList member. That lets the expectations name a list by text while the table
// refers to it by position. An unknown name gives NoPosition.
int listIndex(QStringView name)
{
    for (std::size_t i = 0; i < fields::choiceLists.size(); ++i) {
        if (fields::choiceLists[i].name == name)
            return static_cast<int>(i);
    }
    return NoPosition;
}

// Turns a tab's key into the index that a field's tab member holds. The key is compared, not the
// caption: "engine" is found, "Engine" is not and gives NoPosition.
int tabIndex(QStringView key)
{
    for (std::size_t i = 0; i < fields::tabs.size(); ++i) {
        if (fields::tabs[i].key == key)
            return static_cast<int>(i);
    }
    return NoPosition;
}

// Lists the identifier's slot first and then the values from 0 up to ValueCount - 1. The
// identifier has to be added by hand because its index lies outside that run. Slot 29 is included
// although it has no field, since a record still stores it.
QList<int> allSlots()
{
    QList<int> indices{CarRecord::IdentifierSlot};
    for (int k = 0; k < CarRecord::ValueCount; ++k)
        indices.append(k);
    return indices;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot whose
// name ends in _data is not a test itself: it runs before its partner and fills the rows, and the
// partner is then called once per row. Column names and types must match the QFETCH calls exactly,
// or the fetch fails at run time, not when compiling.
class TestFieldTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberKindOfEverySlot();
    void readsAsTheGame_data();
    void readsAsTheGame();
    void numberBeyondItsTypeIsSaidSo_data();
    void numberBeyondItsTypeIsSaidSo();
    void fixedTextsReadWhole();
    void tabsInStripOrder();
    void slotsCoverEveryValueButTwentyNine();
    void rowsRunFromOneWithoutGaps();
    void slotPlacement();
    void fieldTexts_data();
    void fieldTexts();
    void choiceListsAndCodeSlots_data();
    void choiceListsAndCodeSlots();
    void pickWritesOnlyItsCodeSlot_data();
    void pickWritesOnlyItsCodeSlot();
    void choiceFieldSaysWhatASaveWrites_data();
    void choiceFieldSaysWhatASaveWrites();
    void codeReading_data();
    void codeReading();
    void vehicleListOrder_data();
    void vehicleListOrder();
    void vehicleListIsUniqueAndPlain();
    void recordInitialTexts();
    void recordSlotsAreIndependent();
    void indexWithoutSlot_data();
    void indexWithoutSlot();
};

// Integers where the game reads whole numbers, nothing for the drive and engine letters, and
// decimals everywhere else; slot 29 has no field and is carried through.
void TestFieldTable::numberKindOfEverySlot()
{
    // By the captions tested further down, these are the share under water (7), the gears (11),
    // ABS (18), the price (24) and the two light settings (30 and 31).
    const QSet<int> integers{7, 11, 18, 24, 30, 31};
    for (int slot = 0; slot < 32; ++slot) {
        const fields::Field *field = fields::fieldForSlot(slot);
        if (slot == 29) {
            QVERIFY(!field);
            continue;
        }
        // QVERIFY leaves the test function on failure, so the lines below can use the pointer
        // without a null check of their own.
        QVERIFY(field);
        // The letters are tested first, then the integer set, and what is left counts as decimal:
        // slot 14 gives None, slot 7 gives Integer, slot 0 gives Decimal. A new whole-number slot
        // therefore has to be added to the set above, or it is expected to be a decimal.
        const fields::Number expected = slot == 14 || slot == 15  ? fields::Number::None
                                        : integers.contains(slot) ? fields::Number::Integer
                                                                  : fields::Number::Decimal;
        QCOMPARE(field->number, expected);
    }
}

// The column whole says whether the game takes in the complete text without hitting a limit, and
// read is what it ends up with. Where whole is true, read is the text unchanged, not a normalised
// number. Where it is false, read is the part in front of the first unusable character, "0" if no
// number starts there, the integer limit, or the word for infinity. The kind travels as an int and
// is cast back in the test.
void TestFieldTable::readsAsTheGame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("read");
    const int decimal = int(fields::Number::Decimal);
    const int integer = int(fields::Number::Integer);
    QTest::newRow("exponent with sign") << u"-2.5E-3"_s << decimal << true << u"-2.5E-3"_s;
    QTest::newRow("point at the end") << u"1."_s << decimal << true << u"1."_s;
    // An exponent counts only if at least one digit follows it. Without one the reading falls back
    // to the number in front of the "e", so both "1e" and "1e+" give "1".
    QTest::newRow("exponent without digits") << u"1e"_s << decimal << false << u"1"_s;
    QTest::newRow("exponent sign without digits") << u"1e+"_s << decimal << false << u"1"_s;
    QTest::newRow("sign alone") << u"-"_s << decimal << false << u"0"_s;
    QTest::newRow("point alone") << u"."_s << decimal << false << u"0"_s;
    QTest::newRow("two signs") << u"+-1"_s << decimal << false << u"0"_s;
    // Base prefixes are not understood: the reading takes the "0" and stops at the "x", so "0x10"
    // gives 0 and not 16.
    QTest::newRow("hexadecimal") << u"0x10"_s << decimal << false << u"0"_s;
    QTest::newRow("infinity") << u"inf"_s << decimal << false << u"0"_s;
    QTest::newRow("trailing f") << u"1.0f"_s << decimal << false << u"1.0"_s;
    QTest::newRow("integer with sign") << u"-12"_s << integer << true << u"-12"_s;
    QTest::newRow("integer sign alone") << u"+"_s << integer << false << u"0"_s;
    // An integer slot has no exponent notation. "2e2" stops at the "e" and gives 2, while a
    // decimal slot would read the same text as 200.
    QTest::newRow("integer exponent") << u"2e2"_s << integer << false << u"2"_s;
    QTest::newRow("flags in hexadecimal") << u"C00B"_s << integer << false << u"0"_s;
    // A slot of kind None holds a letter, so no number is looked for and the text counts as read
    // whole.
    QTest::newRow("drive letter") << u"F"_s << int(fields::Number::None) << true << u"F"_s;
    // White space that stays inside a value is skipped in front of the number, as C does.
    QTest::newRow("form feeds in front") << u"\f\f0.50"_s << decimal << true << u"\f\f0.50"_s;
    QTest::newRow("vertical tab in front") << u"\v-1"_s << integer << true << u"\v-1"_s;
    QTest::newRow("form feed behind") << u"0.5\f"_s << decimal << false << u"0.5"_s;
    // A float of the game holds no more than about 3.4e38: beyond it the game reads infinity.
    QTest::newRow("beyond every float") << u"1e999"_s << decimal << false << u"unendlich"_s;
    QTest::newRow("beyond every float, below zero")
        << u"-1e999"_s << decimal << false << u"minus unendlich"_s;
    // This is a 1 with 39 zeros, that is 1e39, so the limit must also be noticed in a number that
    // has no exponent.
    QTest::newRow("beyond a float, written out")
        << u"1"_s + QString(39, u'0') << decimal << false << u"unendlich"_s;
    // The text is above 3.40282356779...e38, the halfway point used in the rows below, so it
    // rounds up to infinity although it differs from the largest float only in the last digit
    // shown.
    QTest::newRow("just beyond a float") << u"3.4028236e38"_s << decimal << false << u"unendlich"_s;
    // Two things are wrong at once: the reading stops at the comma, and the part before it is
    // already too large. The expected result is infinity and not the prefix "1e39", so the range
    // check applies to the shortened text as well.
    QTest::newRow("beyond a float, after a comma")
        << u"1e39,5"_s << decimal << false << u"unendlich"_s;
    QTest::newRow("the largest float") << u"3.4028234e38"_s << decimal << true << u"3.4028234e38"_s;
    // Halfway to the next power of two C rounds to infinity; just below it, to the largest float.
    QTest::newRow("halfway beyond the largest float")
        << u"340282356779733661637539395458142568448"_s << decimal << false << u"unendlich"_s;
    QTest::newRow("just below halfway") << u"340282356779733661637539395458142568447"_s << decimal
                                        << true << u"340282356779733661637539395458142568447"_s;
    // The value is 1e-10 times 1e48, that is 1e38, which fits. The size has to be judged from
    // digits and exponent together; looking at the exponent 48 alone would reject it.
    QTest::newRow("a large exponent of a small number")
        << u"0.0000000001e48"_s << decimal << true << u"0.0000000001e48"_s;
    // Zero times any power of ten stays zero, so a huge exponent is no overflow here.
    QTest::newRow("zero with a large exponent") << u"0e999"_s << decimal << true << u"0e999"_s;
    // A number too small for a float still counts as read whole. The range check concerns numbers
    // that are too large, not those that shrink towards zero.
    QTest::newRow("tiny") << u"1e-999"_s << decimal << true << u"1e-999"_s;
    // Whole values are 32-bit: the reader stops at the limit.
    QTest::newRow("price beyond a whole number")
        << u"99999999999"_s << integer << false << u"2147483647"_s;
    QTest::newRow("the largest whole number")
        << u"2147483647"_s << integer << true << u"2147483647"_s;
    QTest::newRow("just beyond the largest whole number")
        << u"2147483648"_s << integer << false << u"2147483647"_s;
    QTest::newRow("the smallest whole number")
        << u"-2147483648"_s << integer << true << u"-2147483648"_s;
    QTest::newRow("below the smallest whole number")
        << u"-2147483649"_s << integer << false << u"-2147483648"_s;
    // The text has 21 digits but the value is exactly the 32-bit maximum. Counting digits to
    // detect an overflow would wrongly refuse it, because leading zeros add length and no value.
    QTest::newRow("zeros in front")
        << u"000000000002147483647"_s << integer << true << u"000000000002147483647"_s;
}

void TestFieldTable::readsAsTheGame()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, whole);
    QFETCH(QString, read);
    const NumberReading reading = readAsGame(text, fields::Number(kind));
    QCOMPARE(reading.whole, whole);
    QCOMPARE(reading.read, read);
    // Ties the two functions together: the hint is empty exactly when the text is read whole, so a
    // field shows a warning for the misread rows and none for the others. The wording is left to
    // the next test.
    QCOMPARE(misreadHint(text, fields::Number(kind)).isEmpty(), whole);
}

// The cases cover both signs for decimals and the upper limit for integers. The second sentence of
// the hint follows the side that was exceeded, "zu groß" above and "zu klein" below, and the first
// names infinity for a decimal but the limit 2147483647 for an integer.
void TestFieldTable::numberBeyondItsTypeIsSaidSo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("hint");
    QTest::newRow("mass beyond every float")
        << u"1e999"_s << int(fields::Number::Decimal)
        << u"Das Spiel liest hier unendlich. Die Zahl ist zu groß für dieses Feld."_s;
    QTest::newRow("below every float")
        << u"-1e999"_s << int(fields::Number::Decimal)
        << u"Das Spiel liest hier minus unendlich. Die Zahl ist zu klein für dieses Feld."_s;
    QTest::newRow("price beyond a whole number")
        << u"99999999999"_s << int(fields::Number::Integer)
        << u"Das Spiel liest hier 2147483647. Die Zahl ist zu groß für dieses Feld."_s;
}

void TestFieldTable::numberBeyondItsTypeIsSaidSo()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, hint);
    // Compares the complete sentence. readsAsTheGame looks only at whether a hint is there, so a
    // wrong direction or a wrong value in the text would pass it unnoticed.
    QCOMPARE(misreadHint(text, fields::Number(kind)), hint);
}

// The presets and the batch's own texts are written as the game reads them: they never ask.
void TestFieldTable::fixedTextsReadWhole()
{
    for (const presets::Preset &preset : presets::table) {
        for (const presets::Step &step : preset.steps) {
            // The slot's field supplies the kind of number to read by. A preset step aimed at a
            // slot without a field, such as 29, fails on the next line before the pointer is used.
            const fields::Field *field = fields::fieldForSlot(step.slot);
            QVERIFY(field);
            QVERIFY2(readAsGame(step.text, field->number).whole, qPrintable(step.text.toString()));
        }
    }
    for (const multituning::BatchStep &step : multituning::batch) {
        const fields::Field *field = fields::fieldForSlot(step.slot);
        QVERIFY(field);
        // The fixedText is checked for steps marked Fixed; for the others just the existence of
        // the slot's field is required.
        if (step.value == multituning::Fixed)
            QVERIFY(readAsGame(step.fixedText, field->number).whole);
    }
}

// The order is part of the contract: a field stores its tab as an index into this table, and
// rowsPerTab in the row test counts by the same positions. Swapping two tabs without renumbering
// the fields would move whole groups of fields to the wrong tab.
void TestFieldTable::tabsInStripOrder()
{
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("engine"), QStringLiteral("Engine")},
        {QStringLiteral("aufhängung"), QStringLiteral("Aufhängung")},
        {QStringLiteral("bremsen"), QStringLiteral("Bremsen")},
        {QStringLiteral("allgemein"), QStringLiteral("Allgemein")},
        {QStringLiteral("dimensionen"), QStringLiteral("Dimensionen")},
    };
    QList<QPair<QString, QString>> actual;
    for (const fields::Tab &tab : fields::tabs)
        actual.append({tab.key.toString(), tab.caption.toString()});
    QCOMPARE(actual, expected);
}

// Three checks together prove a one-to-one table: 31 entries, no slot twice, and a set of slots
// equal to 0 to 31 without 29. The size alone would not do, since a duplicate could hide a missing
// slot.
void TestFieldTable::slotsCoverEveryValueButTwentyNine()
{
    QCOMPARE(fields::table.size(), std::size_t(31));
    QSet<int> seen;
    for (const fields::Field &field : fields::table) {
        QVERIFY2(!seen.contains(field.slot), qPrintable(QString::number(field.slot)));
        seen.insert(field.slot);
        // Compares addresses, not contents: the lookup must return the table's own entry. A lookup
        // that stopped at a different field with similar values would fail here.
        QCOMPARE(fields::fieldForSlot(field.slot), &field);
    }
    QSet<int> expected;
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        if (k != 29)
            expected.insert(k);
    }
    QCOMPARE(seen, expected);
    // The carried-through value and the identifier have no editor.
    QCOMPARE(fields::fieldForSlot(29), nullptr);
    QCOMPARE(fields::fieldForSlot(CarRecord::IdentifierSlot), nullptr);
    // 32 is the first index behind the last value, the place where a lookup that is off by one
    // would go wrong.
    QCOMPARE(fields::fieldForSlot(32), nullptr);
}

void TestFieldTable::rowsRunFromOneWithoutGaps()
{
    // Counted in the order of fields::tabs: engine 8, Aufhängung 7, Bremsen 3, Allgemein 6,
    // Dimensionen 7. The sum is 31, the number of fields in the table, so a field added to a tab
    // needs its count raised here.
    const QList<int> rowsPerTab{8, 7, 3, 6, 7};
    for (int tab = 0; tab < static_cast<int>(fields::tabs.size()); ++tab) {
        QList<int> rows;
        for (const fields::Field &field : fields::table) {
            // Checked for every field on each pass, because a field with a tab index out of range
            // would match no tab and simply drop out of the row lists.
            QVERIFY(field.tab >= 0 && field.tab < static_cast<int>(fields::tabs.size()));
            if (field.tab == tab)
                rows.append(field.row);
        }
        // The table need not list a tab's fields by row, so the rows are sorted before comparing.
        // Gaps and duplicates still show: rows 1, 2, 2 do not equal 1, 2, 3.
        std::sort(rows.begin(), rows.end());
        QList<int> expected;
        for (int row = 1; row <= rowsPerTab[tab]; ++row)
            expected.append(row);
        QCOMPARE(rows, expected);
    }
}

// The slots in line order walk the tabs in runs; a swapped row breaks one of them.
void TestFieldTable::slotPlacement()
{
    // A stretch of consecutive slots that share a tab and whose rows rise by one with each slot.
    // Both ends are inclusive, so a single slot has the same first and last number.
    struct Run
    {
        int firstSlot;
        int lastSlot;
        const char16_t *tab;
        int firstRow;
    };
    // A tab may own several runs, with the rows continuing across them: Allgemein has row 1 for
    // slot 0, rows 2 to 4 for slots 22 to 24, and rows 5 and 6 for slots 30 and 31. Slot 29 falls
    // between the last two runs because it has no field.
    const Run runs[] = {
        {0, 0, u"allgemein", 1},    {1, 7, u"dimensionen", 1},  {8, 15, u"engine", 1},
        {16, 18, u"bremsen", 1},    {19, 21, u"aufhängung", 1}, {22, 24, u"allgemein", 2},
        {25, 28, u"aufhängung", 4}, {30, 31, u"allgemein", 5},
    };
    for (const Run &run : runs) {
        for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot) {
            const fields::Field *field = fields::fieldForSlot(slot);
            QVERIFY2(field, qPrintable(QString::number(slot)));
            QCOMPARE(field->tab, tabIndex(run.tab));
            // The row follows from the distance to the start of the run. For slot 26 in the run
            // that starts at slot 25 with row 4, the expected row is 4 + 26 - 25 = 5.
            QCOMPARE(field->row, run.firstRow + slot - run.firstSlot);
        }
    }
}

// Holds the caption and hint that the user sees for each of the 31 fields, compared character for
// character, blanks inside the brackets included. The last column names the choice list by its
// text; the test turns that into an index.
void TestFieldTable::fieldTexts_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("choiceList");

    // Marks a field without a choice list; the test recognises it with isEmpty and then expects
    // NoChoiceList.
    const QString none;
    QTest::newRow("mass") << 0 << QStringLiteral("Masse")
                          << QStringLiteral("( in Kg ) [ 1 bis 50000 ]") << none;
    QTest::newRow("width") << 1 << QStringLiteral("Breite (x)")
                           << QStringLiteral("( in meter ) [ 0 bis 20 ]") << none;
    QTest::newRow("height") << 2 << QStringLiteral("Höhe (y)")
                            << QStringLiteral("( in meter ) [ 0 bis 20 ]") << none;
    QTest::newRow("depth") << 3 << QStringLiteral("Tiefe (z)")
                           << QStringLiteral("( in meter ) [ 0 bis 20 ]") << none;
    QTest::newRow("centre of mass x") << 4 << QStringLiteral("Zentrum der Masse X")
                                      << QStringLiteral("( in meter ) [ -10 bis 10 ]") << none;
    QTest::newRow("centre of mass y") << 5 << QStringLiteral("Zentrum der Masse Y")
                                      << QStringLiteral("( in meter ) [ -10 bis 10 ]") << none;
    QTest::newRow("centre of mass z") << 6 << QStringLiteral("Zentrum der Masse Z")
                                      << QStringLiteral("( in meter ) [ -10 bis 10 ]") << none;
    QTest::newRow("submerged") << 7 << QStringLiteral("Taucht unter Wasser")
                               << QStringLiteral("( in % ) [ 10 bis 120 ]") << none;
    QTest::newRow("grip") << 8 << QStringLiteral("Grip Multiplikator")
                          << QStringLiteral("[ 0.5 bis 2 ]") << none;
    QTest::newRow("grip loss") << 9 << QStringLiteral("Grip - Loss")
                               << QStringLiteral("[ 0 bis 1 ]") << none;
    QTest::newRow("grip bias") << 10 << QStringLiteral("Grip - Bias")
                               << QStringLiteral("[ 0 bis 1 ]") << none;
    QTest::newRow("gears") << 11 << QStringLiteral("Gänge") << QStringLiteral("[ 1 bis 4 ]")
                           << none;
    QTest::newRow("top speed") << 12 << QStringLiteral("Höchstgeschwindigkeit")
                               << QStringLiteral("( in Km/h ) [ 1 bis 500 ]") << none;
    QTest::newRow("acceleration") << 13 << QStringLiteral("Beschleunigung")
                                  << QStringLiteral("( in ms^2 ) [ 1 bis 50000 ]") << none;
    QTest::newRow("drive") << 14 << QStringLiteral("Antrieb") << QStringLiteral("[ F/R/4 ]")
                           << QStringLiteral("combo_antrieb");
    QTest::newRow("engine type") << 15 << QStringLiteral("Motortyp") << QStringLiteral("[ P/D/E ]")
                                 << QStringLiteral("combo_motortyp");
    // The caption is kept as the program has always shown it.
    QTest::newRow("brakes") << 16 << QStringLiteral("Bremssträrke")
                            << QStringLiteral("[ 0.1 bis 10 ]") << none;
    QTest::newRow("brake bias") << 17 << QStringLiteral("Break Bias")
                                << QStringLiteral("[ 0 bis 1 ]") << none;
    QTest::newRow("abs") << 18 << QStringLiteral("ABS") << QStringLiteral("[ 0 oder 1 ]")
                         << QStringLiteral("combo_abs");
    QTest::newRow("steering lock")
        << 19 << QStringLiteral("Radeinschlag") << QStringLiteral("[ 10 bis 40 ]") << none;
    QTest::newRow("force level") << 20 << QStringLiteral("Kraftniveau") << QStringLiteral("[ >0 ]")
                                 << none;
    QTest::newRow("damping") << 21 << QStringLiteral("Dämpfungslimit") << QStringLiteral("[ >0 ]")
                             << none;
    QTest::newRow("seat offset") << 22 << QStringLiteral("Ped Seat Offset")
                                 << QStringLiteral("( in meter ) [ 0 bis 1 ]") << none;
    QTest::newRow("damage") << 23 << QStringLiteral("Schadenmultiplikator")
                            << QStringLiteral("[ 0.2 bis 5.0 ]") << none;
    QTest::newRow("price") << 24 << QStringLiteral("Preis")
                           << QStringLiteral("( in $ ) [ 1 bis 100000 ]") << none;
    QTest::newRow("upper limit") << 25 << QStringLiteral("Oberes Limit")
                                 << QStringLiteral("[ -1 bis 1 ]") << none;
    QTest::newRow("lower limit") << 26 << QStringLiteral("Unteres Limit")
                                 << QStringLiteral("[ -1 bis 1 ]") << none;
    QTest::newRow("bias between front and rear")
        << 27 << QStringLiteral("Bias between F/R") << QStringLiteral("[ -1 bis 1 ]") << none;
    QTest::newRow("anti dive") << 28 << QStringLiteral("Anti-tauchmultiplikator")
                               << QStringLiteral("[ -1 bis 1 ]") << none;
    QTest::newRow("front lights") << 30 << QStringLiteral("Frontlichter")
                                  << QStringLiteral("[ 0,1,2 ]")
                                  << QStringLiteral("combo_frontlichter");
    QTest::newRow("rear lights") << 31 << QStringLiteral("Rücklichter")
                                 << QStringLiteral("[ 0,1,2 ]")
                                 << QStringLiteral("combo_rücklichter");
}

void TestFieldTable::fieldTexts()
{
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, choiceList);

    const fields::Field *field = fields::fieldForSlot(slot);
    QVERIFY(field);
    QCOMPARE(field->caption.toString(), caption);
    QCOMPARE(field->hint.toString(), hint);
    if (choiceList.isEmpty()) {
        QCOMPARE(field->choiceList, fields::NoChoiceList);
    } else {
        QCOMPARE(field->choiceList, listIndex(choiceList));
        // Checks the way back as well: the list must write to the slot of the field that shows it.
        // For slot 18 the name "combo_abs" gives list 0, and list 0 must have 18 as its code slot.
        // If the two disagreed, a pick in one field would change another value of the line.
        QCOMPARE(fields::choiceLists[static_cast<std::size_t>(field->choiceList)].codeSlot, slot);
    }
}

// The first column is the fixed position of the list, since editor calls and fields address a list
// by number. Entries and codes are parallel: the code at an index belongs to the entry text at the
// same index, and that index is the position the editor reports.
void TestFieldTable::choiceListsAndCodeSlots_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("codeSlot");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("codes");

    const QStringList lights{QStringLiteral("Lang"), QStringLiteral("Klein"),
                             QStringLiteral("Groß"), QStringLiteral("Weit")};
    // The codes equal the positions for the two light lists, unlike ABS, where "Ja" comes first
    // and carries "1".
    const QStringList lightCodes{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3")};
    // The order is the order in which the locator reads the code slots.
    QTest::newRow("abs") << 0 << QStringLiteral("combo_abs") << 18
                         << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}
                         << QStringList{QStringLiteral("1"), QStringLiteral("0")};
    QTest::newRow("drive") << 1 << QStringLiteral("combo_antrieb") << 14
                           << QStringList{QStringLiteral("Front"), QStringLiteral("Rear"),
                                          QStringLiteral("4-Rad")}
                           << QStringList{QStringLiteral("F"), QStringLiteral("R"),
                                          QStringLiteral("4")};
    QTest::newRow("engine") << 2 << QStringLiteral("combo_motortyp") << 15
                            << QStringList{QStringLiteral("Benzin"), QStringLiteral("Diesel"),
                                           QStringLiteral("Elektrik")}
                            << QStringList{QStringLiteral("P"), QStringLiteral("D"),
                                           QStringLiteral("E")};
    QTest::newRow("front lights") << 3 << QStringLiteral("combo_frontlichter") << 30 << lights
                                  << lightCodes;
    QTest::newRow("rear lights") << 4 << QStringLiteral("combo_rücklichter") << 31 << lights
                                 << lightCodes;
}

void TestFieldTable::choiceListsAndCodeSlots()
{
    QFETCH(int, list);
    QFETCH(QString, name);
    QFETCH(int, codeSlot);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, codes);

    // Stands in front of the indexing so that list numbers 0 to 4 are known to be in range. It
    // also makes a sixth list fail here until it gets a row of its own.
    QCOMPARE(fields::choiceLists.size(), std::size_t(5));
    const fields::ChoiceList &choices = fields::choiceLists[static_cast<std::size_t>(list)];
    QCOMPARE(choices.name.toString(), name);
    QCOMPARE(choices.codeSlot, codeSlot);
    QStringList actualEntries;
    QStringList actualCodes;
    for (const fields::ChoiceEntry &entry : choices.entries) {
        actualEntries.append(entry.text.toString());
        actualCodes.append(entry.code.toString());
    }
    QCOMPARE(actualEntries, entries);
    QCOMPARE(actualCodes, codes);
}

// Builds the rows from the tables themselves, so a new entry is covered without a change here. The
// literal codes are pinned down in the previous test; this one needs just the pairing of position
// and code. Two more rows per list use positions with no entry, where the expected code is what a
// fresh record holds.
void TestFieldTable::pickWritesOnlyItsCodeSlot_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("code");

    for (std::size_t list = 0; list < fields::choiceLists.size(); ++list) {
        const fields::ChoiceList &choices = fields::choiceLists[list];
        for (std::size_t position = 0; position < choices.entries.size(); ++position) {
            const fields::ChoiceEntry &entry = choices.entries[position];
            QTest::addRow("%s %s", qPrintable(choices.name.toString()),
                          qPrintable(entry.text.toString()))
                << int(list) << int(position) << entry.code.toString();
        }
        // No entry there: nothing is picked or written.
        const QString untouched = CarRecord().slot(choices.codeSlot);
        QTest::addRow("%s before the first", qPrintable(choices.name.toString()))
            << int(list) << -1 << untouched;
        // The size is the first position past the end: for the two ABS entries at 0 and 1 it is 2.
        // A range check written with "less or equal" would let it through.
        QTest::addRow("%s behind the last", qPrintable(choices.name.toString()))
            << int(list) << int(choices.entries.size()) << untouched;
    }
}

// Both directions of the table: the pick writes the code, and reading that code gives the entry.
void TestFieldTable::pickWritesOnlyItsCodeSlot()
{
    QFETCH(int, list);
    QFETCH(int, position);
    QFETCH(QString, code);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const int codeSlot = fields::choiceLists[static_cast<std::size_t>(list)].codeSlot;

    editor.pickChoice(list, position);

    // Works out from the position whether the row is a real pick. It decides the expected position
    // below and whether the code is read back at the end.
    const bool entry = position >= 0
                       && position < static_cast<int>(
                              fields::choiceLists[static_cast<std::size_t>(list)].entries.size());
    QCOMPARE(editor.choicePosition(list), entry ? position : NoPosition);
    QCOMPARE(editor.slot(codeSlot), code);
    const CarRecord untouched;
    // Goes through the identifier and slot 29 too, so a pick that wrote to a neighbouring slot or
    // to the wrong list's slot is caught wherever it landed.
    for (int slot : allSlots()) {
        if (slot != codeSlot)
            QCOMPARE(editor.slot(slot), untouched.slot(slot));
    }
    // The other lists must stay without a choice. A pick refreshes its own list and must not make
    // the editor derive positions for the rest from their initial texts, which for ABS would read
    // as "Ja".
    for (int other = 0; other < static_cast<int>(fields::choiceLists.size()); ++other) {
        if (other != list)
            QCOMPARE(editor.choicePosition(other), HandlingEditor::NoPosition);
    }
    if (entry)
        QCOMPARE(fields::positionForCode(list, code), std::optional<int>(position));
    // Holds for the positions without an entry too: they are ignored silently and the user sees no
    // message.
    QVERIFY(messages.shown.isEmpty());
}

// Each row puts a code into the file, optionally types a text into the list's field, and expects
// the hint and whether the editor counts the value as unsaved. The hint ends with the entries on
// offer, joined by commas and a final "und"; with two entries, as for ABS, there is no comma.
void TestFieldTable::choiceFieldSaysWhatASaveWrites_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("code"); // in the file
    QTest::addColumn<QString>("typed");   // null: nothing typed
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("unsaved");
    const QString drive = u"Möglich sind Front (F), Rear (R) und 4-Rad (4)."_s;
    QTest::newRow("an entry's code")
        << slots::Drive << QByteArray("F") << QString() << QString() << false;
    QTest::newRow("a code of no entry")
        << slots::Drive << QByteArray("X") << QString()
        << u"Die Datei hat hier „X“, keinen Eintrag dieser Liste; er bleibt, bis Sie einen "_s
           u"wählen. "_s
               + drive
        << false;
    QTest::newRow("that code typed again")
        << slots::Drive << QByteArray("X") << u"X"_s
        << u"Die Datei hat hier „X“, keinen Eintrag dieser Liste; er bleibt, bis Sie einen "_s
           u"wählen. "_s
               + drive
        << false;
    // The typed text is no entry, so the hint names the file's own code R as what gets saved. The
    // value still counts as unsaved although that code is already in the file, because the field
    // shows something else.
    QTest::newRow("a text of no entry typed")
        << slots::Drive << QByteArray("R") << u"Hinten"_s
        << u"„Hinten“ ist kein Eintrag dieser Liste: gespeichert wird „Rear“ (R). "_s + drive
        << true;
    QTest::newRow("two entries")
        << slots::Abs << QByteArray("1") << u"vielleicht"_s
        << u"„vielleicht“ ist kein Eintrag dieser Liste: gespeichert wird „Ja“ (1). Möglich "_s
           u"sind Ja (1) und Nein (0)."_s
        << true;
    // Two hints are joined here: the one about the missing entry, followed by the number hint for
    // an integer slot, since the game stops at the point and reads "1.5" as 1.
    QTest::newRow("a code the game reads otherwise")
        << slots::FrontLights << QByteArray("1.5") << QString()
        << u"Die Datei hat hier „1.5“, keinen Eintrag dieser Liste; er bleibt, bis Sie einen "_s
           u"wählen. Möglich sind Lang (0), Klein (1), Groß (2) und Weit (3). Das Spiel liest "_s
           u"hier 1. Hier gehört eine ganze Zahl hin."_s
        << false;
}

// The hint of a choice list's field names what a save writes there and what the list offers;
// the file's own code typed again is no change.
void TestFieldTable::choiceFieldSaysWhatASaveWrites()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, code);
    QFETCH(QString, typed);
    QFETCH(QString, hint);
    QFETCH(bool, unsaved);
    // Starts with "1" in every value. Drive and engine type then get letters, as "1" is no code of
    // theirs. The row's own code has to be set last, because several rows test the drive slot and
    // must replace the "F" put there before.
    QByteArrayList values(CarRecord::ValueCount, "1");
    values[slots::Drive] = "F";
    values[slots::EngineType] = "P";
    values[slot] = code;
    test::Session s;
    QVERIFY(s.load("LANDSTAL " + values.join(' ') + "\r\n"));
    s.pick(u"LANDSTAL");
    // Makes sure the vehicle's line was found and fits before anything is typed; otherwise the
    // hints would be judged on values that did not come from the file.
    QVERIFY(s.editor.rangeFits());
    const int list = fields::choiceListOfSlot(slot).value_or(NoPosition);
    // Tests for null and not for empty: a null text means that nothing is typed, so the hint then
    // describes the file's code alone.
    if (!typed.isNull())
        s.editor.typeChoice(list, typed);

    QCOMPARE(s.editor.choiceHint(list), hint);
    QCOMPARE(s.editor.hasUnsavedValues(), unsaved);
}

// Two rules are at work. The ABS list has a fallback and gives a position for any text, while the
// other four match a code exactly and otherwise give no position, which leaves the list where it
// is.
void TestFieldTable::codeReading_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("position"); // NoPosition: the list stays where it is

    // Only "0" means "Nein"; every other text reads as "Ja".
    QTest::newRow("abs 0") << 0 << QStringLiteral("0") << 1;
    // Position 0 is "Ja" and position 1 is "Nein", so code and position run opposite ways: "1"
    // gives 0 and "0" gives 1.
    QTest::newRow("abs 1") << 0 << QStringLiteral("1") << 0;
    QTest::newRow("abs 2") << 0 << QStringLiteral("2") << 0;
    QTest::newRow("abs empty text") << 0 << QString() << 0;
    QTest::newRow("abs initial text") << 0 << QStringLiteral("empty") << 0;
    // The comparison is on the exact text, with no trimming and no conversion to a number. Both "0
    // " and "00" differ from "0" and therefore fall to "Ja".
    QTest::newRow("abs 0 with blank") << 0 << QStringLiteral("0 ") << 0;
    QTest::newRow("abs 00") << 0 << QStringLiteral("00") << 0;

    QTest::newRow("drive F") << 1 << QStringLiteral("F") << 0;
    QTest::newRow("drive R") << 1 << QStringLiteral("R") << 1;
    QTest::newRow("drive 4") << 1 << QStringLiteral("4") << 2;
    QTest::newRow("drive leading blank") << 1 << QStringLiteral(" F") << NoPosition;
    QTest::newRow("drive lower case") << 1 << QStringLiteral("f") << NoPosition;
    QTest::newRow("drive trailing blank") << 1 << QStringLiteral("F ") << NoPosition;
    QTest::newRow("drive X") << 1 << QStringLiteral("X") << NoPosition;
    QTest::newRow("drive empty text") << 1 << QString() << NoPosition;
    // The visible text of an entry is not a code: "Front" is what the user sees, "F" is what the
    // line holds.
    QTest::newRow("drive entry text") << 1 << QStringLiteral("Front") << NoPosition;

    QTest::newRow("engine P") << 2 << QStringLiteral("P") << 0;
    QTest::newRow("engine D") << 2 << QStringLiteral("D") << 1;
    QTest::newRow("engine E") << 2 << QStringLiteral("E") << 2;
    QTest::newRow("engine lower case") << 2 << QStringLiteral("d") << NoPosition;
    QTest::newRow("engine initial text") << 2 << QStringLiteral("empty") << NoPosition;

    // The light lists have the codes 0 to 3 at the positions of the same number, so the code
    // serves as the expected position. "4" is the first value past the end, and "01" shows that
    // codes are compared as text, since as a number it would match 1.
    for (int list : {3, 4}) {
        const QByteArray name = list == 3 ? "front" : "rear";
        for (int code = 0; code <= 3; ++code)
            QTest::addRow("%s %d", name.constData(), code) << list << QString::number(code) << code;
        QTest::addRow("%s 4", name.constData()) << list << QStringLiteral("4") << NoPosition;
        QTest::addRow("%s 01", name.constData()) << list << QStringLiteral("01") << NoPosition;
        QTest::addRow("%s empty text", name.constData()) << list << QString() << NoPosition;
    }
}

void TestFieldTable::codeReading()
{
    QFETCH(int, list);
    QFETCH(QString, code);
    QFETCH(int, position);

    // An empty optional becomes NoPosition, so a single int column can express both outcomes.
    const std::optional<int> actual = fields::positionForCode(list, code);
    QCOMPARE(actual.value_or(NoPosition), position);
}

void TestFieldTable::vehicleListOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("identifier");

    // The whole list as the game names its vehicles: two swapped would pass a sample.
    const QStringView identifiers[] = {
        u"LANDSTAL", u"IDAHO",    u"STINGER",  u"LINERUN",  u"PEREN",    u"SENTINEL", u"PATRIOT",
        u"FIRETRUK", u"TRASH",    u"STRETCH",  u"MANANA",   u"INFERNUS", u"PONY",     u"MULE",
        u"CHEETAH",  u"AMBULAN",  u"FBICAR",   u"MOONBEAM", u"ESPERANT", u"TAXI",     u"KURUMA",
        u"BOBCAT",   u"MRWHOOP",  u"BFINJECT", u"POLICE",   u"ENFORCER", u"SECURICA", u"BANSHEE",
        u"RHINO",    u"BARRACKS", u"TRAIN",    u"DODO",     u"COACH",    u"CABBIE",   u"STALLION",
        u"RUMPO",    u"RCBANDIT", u"MAFIA",    u"AIRTRAIN", u"DEADDODO", u"FLATBED",  u"YANKEE",
        u"GOLFCART", u"VOODOO",   u"WASHING",  u"CUBAN",    u"ROMERO",   u"PACKER",   u"ADMIRAL",
        u"GANGBUR",  u"ZEBRA",    u"TOPFUN",   u"GLENDALE", u"OCEANIC",  u"HERMES",   u"SABRE1",
        u"SABRETUR", u"PHEONIX",  u"WALTON",   u"REGINA",   u"COMET",    u"DELUXO",   u"BURRITO",
        u"SPAND",    u"BAGGAGE",  u"KAUFMAN",  u"RANCHER",  u"FBIRANCH", u"VIRGO",    u"GREENWOO",
        u"HOTRING",  u"SANDKING", u"BLISTAC",  u"BOXVILLE", u"BENSON",   u"DESPERAD", u"LOVEFIST",
        u"BLOODRA",  u"BLOODRB"};
    // Counts along with the loop to give the expected position, from 0 for LANDSTAL to 78 for
    // BLOODRB. It is part of the row name too, so a failing row shows which place in the list is
    // wrong.
    int index = 0;
    for (QStringView identifier : identifiers) {
        QTest::addRow("%d %s", index, qPrintable(identifier.toString()))
            << index << identifier.toString();
        ++index;
    }
}

void TestFieldTable::vehicleListOrder()
{
    QFETCH(int, index);
    QFETCH(QString, identifier);

    // Guards the indexing below and closes a gap: the rows cover 79 names, so an extra vehicle at
    // the end of the table would otherwise go unnoticed.
    QCOMPARE(fields::vehicles.size(), std::size_t(79));
    QCOMPARE(fields::vehicles[static_cast<std::size_t>(index)].toString(), identifier);
}

void TestFieldTable::vehicleListIsUniqueAndPlain()
{
    QSet<QString> seen;
    for (QStringView vehicle : fields::vehicles) {
        const QString name = vehicle.toString();
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
        // The locator matches exactly: a stray blank or lower-case letter would never be found.
        QVERIFY2(!name.isEmpty(), qPrintable(name));
        // The ranges are plain ASCII. QChar::isUpper would also accept letters such as "Ä", which
        // these identifiers must not contain.
        for (QChar c : name)
            QVERIFY2((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'), qPrintable(name));
    }
    QCOMPARE(seen.size(), 79);
}

// A fresh record holds placeholder texts and not empty strings: "Text1" in slot 29 and "empty" in
// the others, the identifier included. The codeReading rows named "initial text" rest on this
// value.
void TestFieldTable::recordInitialTexts()
{
    const CarRecord record;
    for (int slot : allSlots()) {
        QVERIFY(CarRecord::hasSlot(slot));
        QCOMPARE(record.slot(slot), slot == 29 ? QStringLiteral("Text1") : QStringLiteral("empty"));
    }

    // A new editor must show the same texts as a new record, with no choice made and no line
    // located. The ABS list has no position yet even though its placeholder would read as "Ja", so
    // positions are not derived from the texts at construction.
    test::RecordingMessages messages;
    const HandlingEditor editor(messages);
    for (int slot : allSlots())
        QCOMPARE(editor.slot(slot), record.slot(slot));
    for (int list = 0; list < static_cast<int>(fields::choiceLists.size()); ++list)
        QCOMPARE(editor.choicePosition(list), HandlingEditor::NoPosition);
    QVERIFY(!editor.lineRange());
}

// Slot 99 is stored apart from 0 to 31: writing one slot must never show up in another.
void TestFieldTable::recordSlotsAreIndependent()
{
    CarRecord record;
    // All slots are written before the first is read back. Reading each one straight after writing
    // it would miss a later write that overwrites an earlier slot. The slot number in the text
    // makes every value distinct.
    for (int slot : allSlots())
        QVERIFY(record.setSlot(slot, QStringLiteral("value %1").arg(slot)));
    for (int slot : allSlots())
        QCOMPARE(record.slot(slot), QStringLiteral("value %1").arg(slot));

    // Held exactly as given: no trimming, no conversion.
    const QStringList texts{QString(), QStringLiteral(" 1,5 "), QStringLiteral("abc"),
                            QStringLiteral("Größe\t")};
    // The same slot is reused, so each text also has to replace the previous one completely. The
    // decimal comma and the trailing tab must survive, since checking a value is not the record's
    // task.
    for (const QString &text : texts) {
        QVERIFY(record.setSlot(12, text));
        QCOMPARE(record.slot(12), text);
    }
}

// The indices sit at the edges of the valid ones: -1 below 0, 32 and 33 behind the last value, and
// 98 and 100 on either side of the identifier's 99. They catch a range check that treats
// everything up to 99 as a slot.
void TestFieldTable::indexWithoutSlot_data()
{
    QTest::addColumn<int>("index");

    QTest::newRow("32") << 32;
    QTest::newRow("33") << 33;
    QTest::newRow("98") << 98;
    QTest::newRow("-1") << -1;
    QTest::newRow("100") << 100;
}

void TestFieldTable::indexWithoutSlot()
{
    QFETCH(int, index);

    CarRecord record;
    QVERIFY(!CarRecord::hasSlot(index));
    QVERIFY(record.slot(index).isEmpty());
    // A write without a slot is refused through the return value, so a caller that ignores it
    // loses the text without further notice. The second read makes sure the refused text was not
    // kept after all.
    QVERIFY(!record.setSlot(index, QStringLiteral("x")));
    QVERIFY(record.slot(index).isEmpty());
    const CarRecord untouched;
    // Confirms that the refused write did not land in a valid slot instead, for instance the
    // identifier's, as it would if unknown indices were mapped to the slot stored apart.
    for (int slot : allSlots())
        QCOMPARE(record.slot(slot), untouched.slot(slot));
}

} // namespace tarvik

// The guiless main creates a QCoreApplication, so these tests run without a display. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tarvik::TestFieldTable)
#include "test_field_table.moc"
