/*
 * Checks that applying a preset changes the slots listed for it in presetSteps and leaves the rest
 * of the editor alone. Each test loads a fixture into a Session; most then take a Snapshot, let
 * Snapshot::apply() predict the result, run presets::apply() and compare the two. One test goes on
 * to save and reads the values back from the written file. The expectations are kept apart from
 * presets::table, so a change to the table must be repeated here.
 */
#include "document/car_locator.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "test_support.h"
#include "tuning/presets.h"

#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::Session;

using test::successText;

// Slot and text, in the order written.
using Steps = QList<std::pair<int, QString>>;

// The order counts: presetTable() compares each list with the slotChanged signals as they arrive.
// Slots are counted from 0 after the first token of the vehicle's line, so slot 8 is token 9.
const QMap<QString, Steps> presetSteps = {
    {u"turbo"_s,
     {{8, u"2.5"_s},
      {12, u"500"_s},
      {13, u"70"_s},
      {14, u"4"_s},
      {15, u"P"_s},
      {16, u"20.0"_s},
      {18, u"1"_s}}},
    {u"unkaputtbar"_s, {{23, u"0"_s}, {24, u"99999999"_s}}},
    {u"unsinkable"_s, {{7, u"-1"_s}}},
    {u"noroof"_s, {{6, u"-1.4"_s}}},
};

// The result points into presets::table itself, or is nullptr for an unknown name. Callers
// dereference it at once, so they pass names that the table holds.
const presets::Preset *presetNamed(QStringView name)
{
    for (const presets::Preset &preset : presets::table) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

// The entries that the choice lists show for the codes of turbo: "4-Rad", "Benzin", "Ja".
const QMap<int, int> turboEntries = {
    {fields::DriveList, 2}, {fields::EngineList, 0}, {fields::AbsList, 0}};

// Everything a preset must leave alone, and the slots it may change.
struct Snapshot
{
    explicit Snapshot(const HandlingEditor &editor)
        : state(editor)
        , text(editor.buffer().text())
    {}
    // Compares state and text. As apply() leaves text alone, a match also demands that the loaded
    // text in the buffer stayed as it was.
    bool operator==(const Snapshot &) const = default;

    // The preset's texts in its slots; a choice list shows the entry of the code written.
    void apply(const QString &preset)
    {
        for (const auto &[slot, written] : presetSteps.value(preset))
            state.slot(slot) = written;
        if (preset == u"turbo") {
            for (auto it = turboEntries.cbegin(); it != turboEntries.cend(); ++it)
                state.choices[static_cast<std::size_t>(it.key())] = it.value();
        }
    }

    test::EditorSnapshot state;
    QString text;
};

} // namespace

// The fixed presets, applied to the vehicle on screen.
class TestPresets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetTable_data();
    void presetTable();
    void presetOnLocatedVehicle_data();
    void presetOnLocatedVehicle();
    void presetsCombine_data();
    void presetsCombine();
    void turboSetsTheChoiceLists();
};

void TestPresets::presetTable_data()
{
    // menuIndex is the position in presets::table, so these rows also fix the table's order.
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("turbo") << 0 << u"turbo"_s << u"Turbosetting"_s;
    QTest::newRow("unkaputtbar") << 1 << u"unkaputtbar"_s << u"Unzerstörbar"_s;
    QTest::newRow("unsinkable") << 2 << u"unsinkable"_s << u"Unsinkbar"_s;
    QTest::newRow("noroof") << 3 << u"noroof"_s << u"Nicht auf Dach liegenbleiben"_s;
}

// Presets work from the first load on, also before any vehicle was located.
void TestPresets::presetTable()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Comes before the subscript: QCOMPARE leaves the function on failure, so menuIndex 3 can't
    // reach past the end of a shorter table.
    QCOMPARE(presets::table.size(), std::size_t(4));
    const presets::Preset &preset = presets::table[static_cast<std::size_t>(menuIndex)];
    QCOMPARE(preset.name, name);
    QCOMPARE(preset.caption, caption);

    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    const Snapshot before(s.editor);
    // Set up after the load, so the spy holds only the signals of presets::apply().
    QSignalSpy changes(&s.editor, &HandlingEditor::slotChanged);

    presets::apply(s.editor, preset);

    Steps written;
    for (const QList<QVariant> &change : changes)
        written.append({change[0].toInt(), change[1].toString()});
    // Comparing whole lists catches a missing, repeated or misplaced signal. For noroof exactly
    // one is due: slot 6 with "-1.4".
    QCOMPARE(written, presetSteps.value(name));
    Snapshot expected = before;
    expected.apply(name);
    QVERIFY(Snapshot(s.editor) == expected);
    QVERIFY(s.messages.shown.isEmpty());
}

void TestPresets::presetOnLocatedVehicle_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : {u"turbo"_s, u"unkaputtbar"_s, u"unsinkable"_s, u"noroof"_s})
        QTest::newRow(qPrintable(name)) << name;
}

// The preset reaches the file only through "save changes", and only in its own slots.
void TestPresets::presetOnLocatedVehicle()
{
    QFETCH(QString, name);
    Session s;
    QVERIFY(s.loadFixture(u"handling-tabbed.cfg"_s));
    s.pick(u"IDAHO");
    const Snapshot before(s.editor);
    const CarLocation located = CarLocator::locate(s.editor.buffer().text(), u"IDAHO", 33);
    QStringList values;
    // Token 0 is left out, so values[n] holds token n + 1 and can be indexed by slot.
    for (int k = 1; k < located.tokenCount; ++k)
        values.append(located.tokens[static_cast<std::size_t>(k)].toString());

    presets::apply(s.editor, *presetNamed(name));

    Snapshot expected = before;
    expected.apply(name);
    // unkaputtbar reaches slot 24, so the located line must have at least 26 tokens.
    for (const auto &[slot, text] : presetSteps.value(name))
        values[slot] = text;
    QVERIFY(Snapshot(s.editor) == expected);
    // Must stand before write(): it shows that applying alone left the file's bytes as they were.
    QCOMPARE(s.saved(), s.original);

    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    const QString savedText = QString::fromLatin1(s.saved());
    const CarLocation written = CarLocator::locate(savedText, u"IDAHO", 33);
    QCOMPARE(written.outcome, CarLocation::Outcome::Located);
    QStringList writtenValues;
    for (int k = 1; k < written.tokenCount; ++k)
        writtenValues.append(written.tokens[static_cast<std::size_t>(k)].toString());
    QCOMPARE(writtenValues, values);
}

void TestPresets::presetsCombine_data()
{
    QTest::addColumn<QStringList>("sequence");
    QTest::newRow("turbo, then unkaputtbar") << QStringList{u"turbo"_s, u"unkaputtbar"_s};
    // No slot belongs to two presets, so the order of the four makes no difference to the expected
    // end state.
    QTest::newRow("all four") << QStringList{u"noroof"_s, u"unsinkable"_s, u"turbo"_s,
                                             u"unkaputtbar"_s};
    // The texts replace the old value and are not added to it, so the second run must end where
    // the first did.
    for (const QString &name : {u"turbo"_s, u"unkaputtbar"_s, u"unsinkable"_s, u"noroof"_s})
        QTest::addRow("%s twice", qPrintable(name)) << QStringList{name, name};
}

void TestPresets::presetsCombine()
{
    QFETCH(QStringList, sequence);
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"CHEETAH");
    Snapshot expected(s.editor);
    for (const QString &name : sequence)
        expected.apply(name);

    for (const QString &name : sequence)
        presets::apply(s.editor, *presetNamed(name));

    QVERIFY(Snapshot(s.editor) == expected);
    QVERIFY(s.messages.shown.isEmpty());
}

// The lists show at once the codes that a save will write, as the user sees them in the file.
void TestPresets::turboSetsTheChoiceLists()
{
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"IDAHO"); // drive "R", engine "P", ABS "0"
    // Both lists start on an entry other than turbo's: drive goes from 1 to 2, ABS from 1 to 0.
    // The engine is "P" already, so it can't show a change.
    QCOMPARE(s.editor.choicePosition(fields::DriveList), 1);
    QCOMPARE(s.editor.choicePosition(fields::AbsList), 1);

    presets::apply(s.editor, *presetNamed(u"turbo"));

    QCOMPARE(s.editor.slot(14), u"4"_s);
    QCOMPARE(s.editor.slot(18), u"1"_s);
    for (auto it = turboEntries.cbegin(); it != turboEntries.cend(); ++it) {
        QCOMPARE(s.editor.choicePosition(it.key()), it.value());
        QVERIFY(s.editor.choiceHint(it.key()).isEmpty());
    }
    QCOMPARE(s.editor.choiceText(fields::DriveList), u"4-Rad"_s);
    QCOMPARE(s.editor.choiceText(fields::AbsList), u"Ja"_s);
    QVERIFY(s.editor.hasUnsavedValues());
}

} // namespace tarvik

// The tests run without a GUI application. The .moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(tarvik::TestPresets)
#include "test_presets.moc"
