#include "document/car_line_writer.h"
#include "document/car_locator.h"
#include "document/car_record.h"
#include "document/document_buffer.h"
#include "document/extra_line_writer.h"
#include "document/extra_lines.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::entriesOf;
using test::failurePrefix;
using test::RecordingMessages;
using test::Session;
using test::successText;
using test::tokensOf;
using test::vehicleIndexOf;

using Edits = QMap<int, QString>;

constexpr auto NoSave = HandlingEditor::Saving::No;

QByteArray landstalValues(const char *separator)
{
    return QByteArray(
               "1700.0 2.00 5.00 2.00 0.00 0.00 0.00 85 0.85 0.85 0.51 5 160.00 20.00 4 D 6.20 "
               "0.60 0 35.00 1.70 0.08 0.27 0.23 25000 0.25 -0.15 0.50 0.25 C00B 0 1")
        .replace(' ', separator);
}
// How the line range comes to not fit the text.
enum class Stale { NoLocationSinceLoad, OtherFileLoaded, SameFileLoadedAgain };

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Stale)

namespace tarvik {

// Writing one vehicle back into the text: its changed values in their places, then the re-read.
class TestCarLineWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changedValuesInPlace_data();
    void changedValuesInPlace();
    void saveWithNothingChangedKeepsTheFile_data();
    void saveWithNothingChangedKeepsTheFile();
    void goldenFiles_data();
    void goldenFiles();
    void twoSavesGiveTheSameFile_data();
    void twoSavesGiveTheSameFile();
    void savingFlag_data();
    void savingFlag();
    void messageComesBeforeTheReRead_data();
    void messageComesBeforeTheReRead();
    void reRead_data();
    void reRead();
    void refusesSlotsThatAreNotOneToken_data();
    void refusesSlotsThatAreNotOneToken();
    void keepsEveryOtherByte_data();
    void keepsEveryOtherByte();
    void staleRangeChangesNothing_data();
    void staleRangeChangesNothing();
    void writeThatPushesTheLinePastTheScanLimit();
    void everyVehicleOfTabbedFile();
    void joinedEditsWriteWhatTheEditsWrite_data();
    void joinedEditsWriteWhatTheEditsWrite();
    void textChangedBehindTheEditorIsLocatedAfresh();
};

// Nothing outside the editor can change the text it keeps positions for: neither the file nor
// the buffer it hands out can be changed.
template <typename Editor>
concept HandsOutAChangeableText = requires(Editor &editor)
{
    editor.file().buffer().setSelText(QString());
}
|| requires(Editor &editor)
{
    editor.buffer().setSelText(QString());
};
static_assert(!HandsOutAChangeableText<HandlingEditor>);

void TestCarLineWriter::changedValuesInPlace_data()
{
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("blanks, CR LF") << QByteArray(" ") << QByteArray("\r\n");
    QTest::newRow("blanks, LF") << QByteArray(" ") << QByteArray("\n");
    QTest::newRow("blanks, CR") << QByteArray(" ") << QByteArray("\r");
    QTest::newRow("runs of blanks, blank before CR LF") << QByteArray("   ") << QByteArray(" \r\n");
    QTest::newRow("tabs, tab before CR LF") << QByteArray("\t") << QByteArray("\t\r\n");
    QTest::newRow("tab and blanks, comment") << QByteArray("\t  ") << QByteArray(" ; mod\r\n");
}

// Every value written, each in its own place: the separators between them and the line's end
// stay as they were, and so does every other line.
void TestCarLineWriter::changedValuesInPlace()
{
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, lineEnd);
    const QByteArray before = "; vorher\r\n";
    const QByteArray after = "IDAHO 1 2 3\r\n;\r\n";
    Session s;
    QVERIFY(s.load(before + "LANDSTAL" + separator + landstalValues(separator) + lineEnd + after));
    s.pick(u"LANDSTAL");
    QVERIFY(s.editor.rangeFits());
    QByteArrayList written;
    for (int k = 0; k < 32; ++k) {
        // Longer and shorter than the values they replace, in turn; ABS a code of its list.
        written.append(k % 2 == 0 ? QByteArray::number(k) : QByteArray::number(k) + ".12345");
        if (k == slots::Abs)
            written.last() = "0";
        s.editor.setSlot(k, QString::fromLatin1(written.last()));
    }

    s.write(NoSave);

    QCOMPARE(s.editor.buffer().bytes(),
             before + "LANDSTAL" + separator + written.join(separator) + lineEnd + after);
    QVERIFY(s.messages.shown.isEmpty());
    // The re-read reads the values back in their places.
    QVERIFY(s.editor.rangeFits());
    for (int k = 0; k < 32; ++k)
        QCOMPARE(s.editor.slot(k).toLatin1(), written[k]);
}

void TestCarLineWriter::goldenFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<Edits>("edits");

    // The first value longer, the last one, beside the line's end, another code: only they
    // change, in their places.
    const Edits ends{{0, u"1234.5678"_s}, {31, u"3"_s}};
    QTest::newRow("tabbed line with runs of blanks")
        << u"tabbed-runs-of-blanks"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("decimal comma and letters")
        << u"decimal-comma-and-letters"_s << u"IDAHO"_s
        << Edits{{0, u"1900,5"_s}, {12, u"schnell"_s}, {29, u"x9102"_s}, {31, u"3"_s}};
    QTest::newRow("line feeds only") << u"line-feed-only"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("white space before the line end")
        << u"blanks-before-line-end"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("indented identifier") << u"indented-identifier"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("only the first line of a vehicle")
        << u"first-line-only"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("vehicle in the last line") << u"last-line"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("every byte value around the line")
        << u"every-byte-value"_s << u"LANDSTAL"_s << ends;
    QTest::newRow("carriage returns only") << u"carriage-return-only"_s << u"IDAHO"_s << ends;
    // The line before IDAHO's is one value short and ends in a carriage return alone.
    QTest::newRow("after a stray carriage return")
        << u"stray-carriage-return"_s << u"IDAHO"_s << ends;
    // The last value ends the file: the saved file ends there, too.
    QTest::newRow("last line without a line break")
        << u"no-final-line-break"_s << u"LANDSTAL"_s << ends;
    // An editor's byte order mark in front of the first vehicle stays as it was.
    QTest::newRow("byte order mark in front of the first line")
        << u"byte-order-mark"_s << u"LANDSTAL"_s << ends;
    // A comment behind the values stays, and an ABS code of neither list entry becomes "1", as
    // the list reads it.
    QTest::newRow("comment behind the values, ABS 2")
        << u"trailing-comment"_s << u"LANDSTAL"_s << ends;
}

void TestCarLineWriter::goldenFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, vehicle);
    QFETCH(Edits, edits);
    const QByteArray input = test::readBytes(test::dataPath(u"writer/%1/input.cfg"_s.arg(folder)));
    const QByteArray expected =
        test::readBytes(test::dataPath(u"writer/%1/expected.cfg"_s.arg(folder)));
    QVERIFY(!input.isEmpty() && !expected.isEmpty());

    Session s;
    QVERIFY(s.load(input, u"input.cfg"_s));
    s.pick(vehicle);
    QVERIFY(s.editor.rangeFits());
    for (auto it = edits.cbegin(); it != edits.cend(); ++it)
        s.editor.setSlot(it.key(), it.value());
    // Saved as typed, once the user insists on values the game reads otherwise.
    s.messages.answers = {true};
    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), expected);
    QCOMPARE(s.editor.buffer().bytes(), expected);
    QCOMPARE(test::readBytes(s.path(u"input.cfg"_s)), input);
}

void TestCarLineWriter::twoSavesGiveTheSameFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("vehicle");
    QTest::newRow("first vehicle, tabbed") << u"handling-tabbed.cfg"_s << u"LANDSTAL"_s;
    QTest::newRow("middle vehicle, tabbed") << u"handling-tabbed.cfg"_s << u"COMET"_s;
    QTest::newRow("last vehicle, complete") << u"handling-complete.cfg"_s << u"BLOODRB"_s;
}

void TestCarLineWriter::twoSavesGiveTheSameFile()
{
    QFETCH(QString, fixture);
    QFETCH(QString, vehicle);
    Session s;
    QVERIFY(s.loadFixture(fixture));
    s.pick(vehicle);
    QVERIFY(s.editor.rangeFits());

    s.write();
    const QByteArray first = test::readBytes(s.path(u"handling.cfg"_s));
    QCOMPARE(first, s.editor.buffer().bytes());
    s.write();
    s.write();

    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), first);
    QCOMPARE(s.messages.texts(), QStringList(3, successText));
}

void TestCarLineWriter::saveWithNothingChangedKeepsTheFile_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<int>("extraKind"); // the kind whose first value is edited, or -1
    QTest::newRow("car, tabbed") << u"handling-tabbed.cfg"_s << u"COMET"_s << -1;
    QTest::newRow("car, complete") << u"handling-complete.cfg"_s << u"LANDSTAL"_s << -1;
    QTest::newRow("boat data only") << u"handling-complete.cfg"_s << u"PREDATOR"_s << extra::Boat;
    QTest::newRow("flying data only")
        << u"handling-complete.cfg"_s << u"SEAPLANE"_s << extra::Flying;
    QTest::newRow("bike data only, tabbed") << u"handling-tabbed.cfg"_s << u"BIKE"_s << extra::Bike;
}

// Nothing else changes: a save with nothing changed writes the file byte for byte as it was,
// and one that changed only a boat's, bike's or aircraft's own value changes only that value.
void TestCarLineWriter::saveWithNothingChangedKeepsTheFile()
{
    QFETCH(QString, fixture);
    QFETCH(QString, vehicle);
    QFETCH(int, extraKind);
    Session s;
    QVERIFY(s.loadFixture(fixture));
    s.editor.getCarSuper(vehicle, 33);
    QVERIFY(s.editor.rangeFits());
    QByteArray expected = s.original;
    if (extraKind >= 0) {
        QVERIFY(s.editor.extra().has(extraKind));
        const QString old = s.editor.extraValue(extraKind, 0);
        s.editor.setExtraValue(extraKind, 0, u"0.123456"_s);
        // The first line of that kind, then the first value behind its identifier.
        const QString marker(QChar(extra::kinds[std::size_t(extraKind)].marker));
        qsizetype lineStart = 0;
        while (lineStart < expected.size()) {
            const qsizetype lineEnd = expected.indexOf('\n', lineStart);
            const QStringList tokens =
                test::tokensOf(QString::fromLatin1(expected.mid(lineStart, lineEnd - lineStart)));
            if (tokens.value(0) == marker && tokens.value(1) == vehicle)
                break;
            lineStart = lineEnd + 1;
        }
        const qsizetype at =
            expected.indexOf(old.toLatin1(), expected.indexOf(vehicle.toLatin1(), lineStart));
        QVERIFY(at > lineStart);
        expected.replace(at, old.size(), "0.123456");
    }

    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(s.saved(), expected);
    QCOMPARE(s.editor.buffer().bytes(), expected);
}

void TestCarLineWriter::savingFlag_data()
{
    QTest::addColumn<HandlingEditor::Saving>("saving");
    QTest::addColumn<bool>("writesFile");
    QTest::newRow("saving") << HandlingEditor::Saving::Yes << true;
    QTest::newRow("not saving") << HandlingEditor::Saving::No << false;
}

void TestCarLineWriter::savingFlag()
{
    QFETCH(HandlingEditor::Saving, saving);
    QFETCH(bool, writesFile);
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s, u"input.cfg"_s));
    s.pick(u"IDAHO");
    const qsizetype oldEnd = test::endOf(s.editor);
    s.editor.setSlot(5, u"123456.75"_s);
    QSignalSpy located(&s.editor, &HandlingEditor::lineRangeChanged);

    s.write(saving);

    // The buffer changes whatever the flag says.
    const CarLocation after = CarLocator::locate(s.editor.buffer().text(), u"IDAHO", 33);
    QCOMPARE(after.outcome, CarLocation::Outcome::Located);
    QCOMPARE(after.tokens[6], u"123456.75");
    QCOMPARE(QFileInfo::exists(s.path(u"handling.cfg"_s)), writesFile);
    QCOMPARE(s.messages.texts(), writesFile ? QStringList{successText} : QStringList());
    if (writesFile)
        QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), s.editor.buffer().bytes());
    // The re-read ran and renewed the range for the changed text.
    QCOMPARE(located.count(), 1);
    QVERIFY(s.editor.rangeFits());
    QCOMPARE(test::endOf(s.editor), after.range.end);
    QVERIFY(test::endOf(s.editor) != oldEnd);
    QCOMPARE(s.editor.slot(5), u"123456.75"_s);
}

void TestCarLineWriter::messageComesBeforeTheReRead_data()
{
    QTest::addColumn<bool>("breakTarget");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("success") << false << int(MessageIcon::Information) << successText;
    QTest::newRow("failure") << true << int(MessageIcon::Critical) << failurePrefix;
}

void TestCarLineWriter::messageComesBeforeTheReRead()
{
    QFETCH(bool, breakTarget);
    QFETCH(int, icon);
    QFETCH(QString, textStart);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(dir.filePath(u"input.cfg"_s),
                             test::readBytes(test::dataPath(u"handling-complete.cfg"_s))));
    RecordingMessages log;
    HandlingEditor editor(log);
    // In the way from the start, so that the save fails without asking first.
    if (breakTarget)
        QVERIFY(QDir().mkdir(dir.filePath(u"handling.cfg"_s)));
    QVERIFY(editor.loadFile(dir.path(), u"input.cfg"_s));
    editor.pickVehicle(vehicleIndexOf(u"STINGER"));
    log.log.clear();
    connect(&editor, &HandlingEditor::lineRangeChanged, &editor,
            [&] { log.log.append(u"located"_s); });

    editor.saveChanges();

    QCOMPARE(log.log.size(), 2);
    QVERIFY2(log.log[0].startsWith(u"message %1: %2"_s.arg(icon).arg(textStart)),
             qPrintable(log.log[0]));
    QCOMPARE(log.log[1], u"located"_s);
}

void TestCarLineWriter::reRead_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("picked"); // empty: nothing picked in the vehicle list
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("shownAfter");
    const QString complete = u"handling-complete.cfg"_s;
    QTest::newRow("picked and written")
        << complete << u"IDAHO"_s << QString() << false << u"IDAHO"_s;
    // A search picks its vehicle in the list, so list and fields stay on the vehicle written.
    QTest::newRow("searched while the list showed another")
        << complete << u"IDAHO"_s << u"STINGER"_s << false << u"STINGER"_s;
    QTest::newRow("nothing picked")
        << complete << QString() << u"STINGER"_s << false << u"STINGER"_s;
    QTest::newRow("nothing picked, vehicle outside the list")
        << complete << QString() << u"BUS"_s << false << u"BUS"_s;
    // The list shows TRAIN, which this file lacks: the vehicle just written is shown again,
    // without a word after the success message.
    const QString tabbed = u"handling-tabbed.cfg"_s;
    QTest::newRow("list shows a vehicle the file lacks")
        << tabbed << u"TRAIN"_s << u"LANDSTAL"_s << false << u"LANDSTAL"_s;
    QTest::newRow("list shows a vehicle the file lacks, saved")
        << tabbed << u"TRAIN"_s << u"IDAHO"_s << true << u"IDAHO"_s;
}

void TestCarLineWriter::reRead()
{
    QFETCH(QString, fixture);
    QFETCH(QString, picked);
    QFETCH(QString, searched);
    QFETCH(bool, saving);
    QFETCH(QString, shownAfter);
    Session s;
    const test::TabStripProbe tabStrip(s.editor);
    QVERIFY(s.loadFixture(fixture));
    if (!picked.isEmpty())
        s.pick(picked);
    if (!searched.isEmpty())
        s.editor.getCarSuper(searched, 33);
    const QString written = searched.isEmpty() ? picked : searched;
    QCOMPARE(s.editor.slot(CarRecord::IdentifierSlot), written);
    s.editor.setSlot(0, u"4321.5"_s);
    s.messages.shown.clear();

    s.write(saving ? HandlingEditor::Saving::Yes : NoSave);

    QCOMPARE(s.messages.texts(), saving ? QStringList{successText} : QStringList());
    QVERIFY(s.editor.rangeFits());
    QVERIFY(tabStrip.isEnabled());
    QCOMPARE(s.editor.slot(CarRecord::IdentifierSlot), shownAfter);
    // The list names the vehicle the fields show, a boat or a bus too.
    QCOMPARE(s.editor.vehicleIndex(), s.editor.vehicleList().indexOf(shownAfter));
    const CarLocation shown = CarLocator::locate(s.editor.buffer().text(), shownAfter, 33);
    QCOMPARE(test::startOf(s.editor), shown.range.start);
    QCOMPARE(test::endOf(s.editor), shown.range.end);
    const CarLocation line = CarLocator::locate(s.editor.buffer().text(), written, 33);
    QCOMPARE(line.tokens[1], u"4321.5");
    // "save changes" goes on writing the vehicle shown.
    s.editor.setSlot(0, u"4321.75"_s);
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(CarLocator::locate(s.editor.buffer().text(), shownAfter, 33).tokens[1], u"4321.75");
}

void TestCarLineWriter::refusesSlotsThatAreNotOneToken_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption"); // the field's, or the value's number counted from 1
    QTest::addColumn<QString>("cause");   // what the message blames

    const QString separators = u"Leerzeichen, Tabulatoren oder Zeilenumbrüche"_s;
    QTest::newRow("empty") << 0 << QString() << u"Masse"_s << separators;
    QTest::newRow("only blanks") << 31 << u"   "_s << u"Rücklichter"_s << separators;
    QTest::newRow("blank inside") << 12 << u"160 00"_s << u"Höchstgeschwindigkeit"_s << separators;
    QTest::newRow("leading blank") << 7 << u" 85"_s << u"Taucht unter Wasser"_s << separators;
    QTest::newRow("trailing blank") << 3 << u"2.00 "_s << u"Tiefe (z)"_s << separators;
    QTest::newRow("tab") << 8 << u"0.85\t"_s << u"Grip Multiplikator"_s << separators;
    QTest::newRow("carriage return") << 11 << u"5\r"_s << u"Gänge"_s << separators;
    QTest::newRow("line feed") << 11 << u"5\n"_s << u"Gänge"_s << separators;
    QTest::newRow("slot without a field") << 29 << u"C0 0B"_s << u"Wert 30"_s << separators;
    // Not a separator: a character that one byte cannot hold, named as it was typed.
    QTest::newRow("beyond one byte") << 24 << u"25000€"_s << u"Preis"_s << u"„€“"_s;
    QTest::newRow("beyond one byte, outside the basic plane")
        << 0 << u"1700\U0001F697"_s << u"Masse"_s << u"„\U0001F697“"_s;
    QTest::newRow("beyond one byte, then a blank")
        << 16 << u"6,2Ω 1"_s << u"Bremssträrke"_s << u"„Ω“"_s;
}

void TestCarLineWriter::refusesSlotsThatAreNotOneToken()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, cause);
    Session s;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"LANDSTAL");
    const QString kept = s.editor.slot(slot);

    s.editor.setSlot(slot, text);
    s.write();

    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
    const QString &message = s.messages.shown[0].text;
    QVERIFY2(message.contains(u"„"_s + caption + u"“"_s), qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    if (cause.startsWith(u'„'))
        QVERIFY2(!message.contains(u"Leerzeichen"_s), qPrintable(message));
    QCOMPARE(s.editor.buffer().bytes(), original);
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), original);
    QCOMPARE(entriesOf(s.dir.path()), QStringList{u"handling.cfg"_s});

    // Corrected, the same range is still good for the save.
    s.editor.setSlot(slot, kept);
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), original);
}

void TestCarLineWriter::keepsEveryOtherByte_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("fromFile"); // in the file already, not typed

    QTest::newRow("euro sign of Windows-1252 in the slot without a field") << 29
                                                                           << QByteArray("C0\x80"
                                                                                         "B")
                                                                           << true;
    QTest::newRow("last C1 control, from the file") << 0 << QByteArray("1700\x9f") << true;
    QTest::newRow("control character, typed") << 16 << QByteArray("6.2\x01") << false;
    QTest::newRow("delete character, typed") << 23 << QByteArray("0.2\x7f") << false;
    QTest::newRow("NUL, typed") << 9
                                << QByteArray("0.8\x00"
                                              "5",
                                              5)
                                << false;
    QTest::newRow("vertical tab and form feed") << 10 << QByteArray("0\x0b.5\x0c") << false;
    QTest::newRow("y with diaeresis") << 24 << QByteArray("25000\xff") << false;
}

// Only what would not read back as one value is refused: every other byte goes through a save
// exactly as it came, and the line reads back to the same values.
void TestCarLineWriter::keepsEveryOtherByte()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, value);
    QFETCH(bool, fromFile);
    Session s;
    QByteArray original = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QList<QByteArray> values = test::valuesOf(original, "LANDSTAL");
    QCOMPARE(values.size(), 32);
    if (fromFile) {
        const QByteArray line = "LANDSTAL " + values.join(' ');
        values[slot] = value;
        original.replace(line, "LANDSTAL " + values.join(' '));
    }
    QVERIFY(s.load(original));
    s.pick(u"LANDSTAL");
    if (!fromFile) {
        s.editor.setSlot(slot, QString::fromLatin1(value));
        values[slot] = value;
    }
    QCOMPARE(s.editor.slot(slot), QString::fromLatin1(value));
    s.messages.answers = {true};

    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    const QByteArray saved = test::readBytes(s.path(u"handling.cfg"_s));
    QCOMPARE(saved, s.editor.buffer().bytes());
    const QString savedText = QString::fromLatin1(saved);
    const CarLocation readBack = CarLocator::locate(savedText, u"LANDSTAL", 33);
    QCOMPARE(readBack.outcome, CarLocation::Outcome::Located);
    for (int k = 0; k < 32; ++k)
        QCOMPARE(readBack.tokens[std::size_t(k + 1)].toLatin1(), values[k]);
    // Every other line as it was.
    const QList<QByteArray> before = original.split('\n');
    const QList<QByteArray> after = saved.split('\n');
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!before[i].startsWith("LANDSTAL"))
            QCOMPARE(after[i], before[i]);
    }
}

void TestCarLineWriter::staleRangeChangesNothing_data()
{
    QTest::addColumn<Stale>("stale");
    QTest::newRow("no location since the load") << Stale::NoLocationSinceLoad;
    QTest::newRow("range from an earlier file") << Stale::OtherFileLoaded;
    QTest::newRow("same file loaded again") << Stale::SameFileLoadedAgain;
}

void TestCarLineWriter::staleRangeChangesNothing()
{
    QFETCH(Stale, stale);
    Session s;
    const QByteArray complete = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    const QByteArray tabbed = test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s));
    switch (stale) {
    case Stale::NoLocationSinceLoad:
        QVERIFY(s.load(complete, u"input.cfg"_s));
        break;
    case Stale::OtherFileLoaded:
        QVERIFY(s.load(tabbed, u"input.cfg"_s));
        s.pick(u"LANDSTAL");
        QVERIFY(s.load(complete, u"other.cfg"_s));
        break;
    case Stale::SameFileLoadedAgain:
        QVERIFY(s.load(complete, u"input.cfg"_s));
        s.pick(u"LANDSTAL");
        QVERIFY(s.editor.loadFile(s.dir.path(), u"input.cfg"_s));
        break;
    }
    QVERIFY(!s.editor.rangeFits());
    for (int k = 0; k < 32; ++k)
        s.editor.setSlot(k, u"9"_s);
    const QString before = s.editor.buffer().text();
    const QStringList entries = entriesOf(s.dir.path());
    const qsizetype messages = s.messages.shown.size();

    // "save changes" says why nothing was saved; the batch's write stays silent.
    s.write();
    QCOMPARE(s.messages.shown.size(), messages + 1);
    QCOMPARE(s.messages.shown.last().text, u"Sie müssen zuerst ein Auto auswählen!"_s);
    QCOMPARE(s.messages.shown.last().icon, MessageIcon::Information);
    s.write(NoSave);

    QCOMPARE(s.editor.buffer().text(), before);
    QCOMPARE(entriesOf(s.dir.path()), entries);
    QCOMPARE(s.messages.shown.size(), messages + 1);
}

// A value written longer moves the line's end past what a scan reads: the re-read cannot read it
// whole any more, so the range is spent, and the next save writes nothing into the old places.
void TestCarLineWriter::writeThatPushesTheLinePastTheScanLimit()
{
    const QByteArray line = "LANDSTAL " + landstalValues(" ");
    // The line's last value ends three characters before the last one a scan reads.
    const qsizetype headerSize = CarLocator::ScanLimit - 3 - line.size();
    const QByteArray header = "; " + QByteArray(headerSize - 4, 'x') + "\r\n";
    Session s;
    QVERIFY(s.load(header + line + "\r\nIDAHO 1 2\r\n% LANDSTAL 1 2 3\r\n"));
    const test::TabStripProbe tabStrip(s.editor);
    s.pick(u"LANDSTAL");
    QVERIFY(s.editor.rangeFits());
    QVERIFY(s.editor.extra().has(extra::Boat));
    s.editor.setSlot(0, u"1700.00000"_s);
    QSignalSpy extraLines(&s.editor, &HandlingEditor::extraLinesChanged);

    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    QVERIFY(s.saved().contains("LANDSTAL 1700.00000 2.00"));
    QVERIFY(!s.editor.rangeFits());
    QVERIFY(!tabStrip.isEnabled());
    // Its extra lines go with it, and the dialog hears of it.
    QVERIFY(!s.editor.extra().hasAny());
    QCOMPARE(extraLines.count(), 1);
    const QByteArray written = s.editor.buffer().bytes();
    s.editor.setSlot(1, u"9.99"_s);
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{u"Sie müssen zuerst ein Auto auswählen!"_s});
    QCOMPARE(s.editor.buffer().bytes(), written);
    QCOMPARE(s.saved(), written);
}

void TestCarLineWriter::everyVehicleOfTabbedFile()
{
    Session s;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s));
    QVERIFY(s.load(original));
    const QString notFound = u"Auto konnte nicht gefunden werden!"_s;

    QMap<QString, int> editedSlot; // per written vehicle
    QStringList missing;
    for (int i = 0; i < static_cast<int>(fields::vehicles.size()); ++i) {
        const QString name = fields::vehicles[static_cast<std::size_t>(i)].toString();
        const qsizetype misses = s.messages.count(notFound);
        s.editor.pickVehicle(i);
        if (s.messages.count(notFound) != misses) {
            missing.append(name);
            continue;
        }
        const int slot = i % 32;
        s.editor.setSlot(slot, u"E%1"_s.arg(i));
        editedSlot.insert(name, slot);
        s.messages.answers = {true};
        s.write();
    }
    QCOMPARE(missing, (QStringList{u"TRAIN"_s, u"DODO"_s}));
    QCOMPARE(s.messages.count(successText), editedSlot.size());
    QCOMPARE(s.messages.shown.size(), editedSlot.size() + 2);

    const QByteArray saved = test::readBytes(s.path(u"handling.cfg"_s));
    QCOMPARE(saved, s.editor.buffer().bytes());
    const QStringList before = QString::fromLatin1(original).split(u'\n');
    const QStringList after = QString::fromLatin1(saved).split(u'\n');
    QCOMPARE(after.size(), before.size());
    QSet<QString> seen;
    for (qsizetype n = 0; n < before.size(); ++n) {
        const QStringList tokens = tokensOf(before[n]);
        const QString identifier = tokens.value(0);
        if (!editedSlot.contains(identifier) || seen.contains(identifier)) {
            QCOMPARE(after[n], before[n]);
            continue;
        }
        seen.insert(identifier);
        // Only the edited value changed, in its place.
        QCOMPARE(tokens.size(), 33);
        const int slot = editedSlot.value(identifier);
        QCOMPARE(after[n],
                 test::withValue(before[n], slot, u"E%1"_s.arg(vehicleIndexOf(identifier))));
    }
    QCOMPARE(seen.size(), editedSlot.size());
}

void TestCarLineWriter::joinedEditsWriteWhatTheEditsWrite_data()
{
    QTest::addColumn<Edits>("values"); // by place, as the line "AB 1\t22  333 4444\r\n" has them
    QTest::addColumn<QString>("written");
    QTest::newRow("nothing") << Edits{} << u"AB 1\t22  333 4444\r\n"_s;
    QTest::newRow("one, longer") << Edits{{1, u"2222"_s}} << u"AB 1\t2222  333 4444\r\n"_s;
    QTest::newRow("first and last, shorter and longer")
        << Edits{{0, u"x"_s}, {3, u"55555"_s}} << u"AB x\t22  333 55555\r\n"_s;
    QTest::newRow("every one") << Edits{{0, u"a"_s}, {1, u"b"_s}, {2, u"c"_s}, {3, u"d"_s}}
                               << u"AB a\tb  c d\r\n"_s;
}

// One replacement for the line, which moves the rest of the text once, writes exactly what its
// edits write one by one.
void TestCarLineWriter::joinedEditsWriteWhatTheEditsWrite()
{
    QFETCH(Edits, values);
    QFETCH(QString, written);
    const QString text = u"AB 1\t22  333 4444\r\n"_s;
    const QList<syntax::TokenSpan> places{{3, 1}, {5, 2}, {9, 3}, {13, 4}};
    QStringList wanted{u"1"_s, u"22"_s, u"333"_s, u"4444"_s};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        wanted[it.key()] = it.value();
    const QList<TextEdit> edits = CarLineWriter::valueEdits(text, places, wanted);

    const std::optional<TextEdit> joined = CarLineWriter::joined(text, edits);

    QCOMPARE(test::applied(text, edits), written);
    QCOMPARE(joined.has_value(), !values.isEmpty());
    if (joined)
        QCOMPARE(test::applied(text, {*joined}), written);
}

// The slip that once wrote a mixture: a line inserted in front of a located vehicle after its
// position was noted. The text cannot be changed behind the editor's back (see the concept
// above); if it were, the noted position no longer holds the vehicle's own line, the locator
// searches again, and the write lands in that line alone.
void TestCarLineWriter::textChangedBehindTheEditorIsLocatedAfresh()
{
    QTemporaryDir dir;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    const QByteArray comment = "; eingefügt\r\n";
    QVERIFY(test::writeBytes(dir.filePath(u"before.cfg"_s), original));
    QVERIFY(test::writeBytes(dir.filePath(u"after.cfg"_s), comment + original));
    DocumentBuffer before;
    DocumentBuffer after;
    QVERIFY(before.loadFile(dir.filePath(u"before.cfg"_s)));
    QVERIFY(after.loadFile(dir.filePath(u"after.cfg"_s)));

    for (QStringView name : {u"LANDSTAL", u"IDAHO", u"CHEETAH"}) {
        const CarLocation noted = CarLocator::locate(before.text(), name, 33);
        QCOMPARE(noted.outcome, CarLocation::Outcome::Located);
        const CarLocation fresh = CarLocator::locate(after.text(), name, 33);
        const CarLocation hinted = CarLocator::locate(after.text(), name, 33, noted.position);
        QCOMPARE(hinted.outcome, CarLocation::Outcome::Located);
        QCOMPARE(hinted.position, fresh.position);
        QCOMPARE(hinted.position, noted.position + comment.size());
        QCOMPARE(hinted.range, fresh.range);
        for (int k = 0; k < hinted.tokenCount; ++k)
            QCOMPARE(hinted.tokens[static_cast<std::size_t>(k)],
                     noted.tokens[static_cast<std::size_t>(k)]);

        // Written into those places, only the vehicle's own values change.
        CarRecord record;
        for (int k = 0; k < CarRecord::ValueCount; ++k)
            record.setSlot(k, noted.tokens[static_cast<std::size_t>(k) + 1].toString());
        record.setSlot(slots::Mass, u"4321.5"_s);
        DocumentBuffer written = after;
        const QList<TextEdit> edits = CarLineWriter::edits(
            after.text(), std::span(hinted.spans).subspan(1, CarRecord::ValueCount), record);
        QCOMPARE(edits.size(), 1);
        for (const TextEdit &edit : edits)
            QVERIFY(written.apply(edit));
        const QByteArray bytes = written.bytes();
        QVERIFY(bytes.startsWith(comment));
        const QList<QByteArray> values = test::valuesOf(bytes, name.toLatin1());
        QCOMPARE(values.size(), 32);
        QCOMPARE(values[0], QByteArray("4321.5"));
        QCOMPARE(values.mid(1), test::valuesOf(original, name.toLatin1()).mid(1));
        // Every other line is as it was.
        QList<QByteArray> otherLines;
        for (const QByteArray &line : bytes.split('\n')) {
            if (!line.startsWith(name.toLatin1() + ' ') && !line.startsWith(name.toLatin1() + '\t'))
                otherLines.append(line);
        }
        QList<QByteArray> originalLines;
        for (const QByteArray &line : (comment + original).split('\n')) {
            if (!line.startsWith(name.toLatin1() + ' ') && !line.startsWith(name.toLatin1() + '\t'))
                originalLines.append(line);
        }
        QCOMPARE(otherLines, originalLines);
    }
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestCarLineWriter)
#include "test_car_line_writer.moc"
