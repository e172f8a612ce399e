/*
 * Tests how a vehicle's line is located in a handling file: which line counts, how far the search
 * reads, what the editor holds afterwards and what stays when it fails. The editor tests load a
 * text into a HandlingEditor first, then call getCarSuper or pickVehicle, and compare slots,
 * range, choice lists, messages and tab strip with the data row or with ownLine, a second parser
 * built on regular expressions. Tests of failures first locate a vehicle that is there, so that
 * there is a state to keep. The last tests call CarLocator directly and compare a plain search
 * with one that was given a hint or a limit. Offsets into a QString count from 0, while
 * getLetterAt, hints and CarLocation::position count from 1.
 */
#include "document/car_locator.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// The identifier and its 32 values make 33 tokens. getCarSuper and CarLocator::locate are given
// this count, and ownLine stops at the same number.
constexpr qint16 MaxParams = 33;

// Shown for a name that is the first token of no line, however long the text is. The tests tell
// the two failures apart by their wording, because this one also switches the tab strip off.
QString notFoundText()
{
    return QStringLiteral("Auto konnte nicht gefunden werden!");
}

// Shown for a name that does have a line, but one that cannot be taken: fewer or more than 32
// values, or an end beyond the scan limit. The tab strip keeps its state here.
QString incompleteText()
{
    return QStringLiteral("Konnte Auto nicht finden!");
}

// 32 values that all differ, so that a shifted slot shows; the code slots hold the given codes.
QStringList lineValues(const QString &drive = QStringLiteral("R"),
                       const QString &engine = QStringLiteral("P"),
                       const QString &abs = QStringLiteral("1"),
                       const QString &front = QStringLiteral("1"),
                       const QString &rear = QStringLiteral("2"))
{
    QStringList values;
    // Slot k holds 1000 + k, a point and k again: slot 0 is "1000.0", slot 28 is "1028.28". The
    // loop fills every slot first, so the replacements below leave the indices of the others
    // alone.
    for (int k = 0; k < 32; ++k)
        values.append(QStringLiteral("%1.%2").arg(1000 + k).arg(k));
    // Slots 14, 15, 18, 30 and 31 are the ones the five choice lists read. Slot 29 holds letters
    // as well as digits, so a value that went through a number on its way to the slot would come
    // back changed.
    values[14] = drive;
    values[15] = engine;
    values[18] = abs;
    values[29] = QStringLiteral("C00B");
    values[30] = front;
    values[31] = rear;
    return values;
}

// The line's text up to, not including, its line end.
QString vehicleLine(const QString &id, const QStringList &values,
                    const QString &separator = QStringLiteral(" "))
{
    // No separator follows the last value. Callers append the line end themselves, because
    // whatever stands there also decides where the range ends.
    return id + separator + values.join(separator);
}

// What locating id must give, worked out apart from the locator: the first line whose first
// token is id, cut at blanks, tabs and line ends.
struct OwnLine
{
    // Set as soon as a line's first token is the name, even when the line is short; values then
    // holds the tokens there are.
    bool found = false;
    bool complete = false;
    QStringList values;
    // Offset of the letter right after the identifier, which is also the identifier's last letter
    // counted from 1. It is overwritten for each line that has a token, so it means something only
    // when found is set.
    qsizetype textStart = 0;
    // Offset one past the separator that ended the last value, which is that separator's position
    // counted from 1. With LANDSTAL at offset 15, textStart is 23; 213 letters of blanks and
    // values and one carriage return later, textEnd is 237.
    qsizetype textEnd = 0;
};

// Goes through the text line by line and stops at the first line whose first token is the name, so
// a later line of the same vehicle has no say. A line that holds the name further in, as a comment
// or a value, fails the comparison with the first token. When no line fits, found stays false and
// the other fields are not to be read.
OwnLine ownLine(const QString &text, const QString &id)
{
    // A semicolon does not end a token here. A comment line therefore has a first token that
    // starts with the semicolon, and that is enough to pass over it.
    static const QRegularExpression token(QStringLiteral("[^ \\t\\r\\n]+"));
    // A line ends at a line feed or at a carriage return without one after it.
    static const QRegularExpression lineBreak(QStringLiteral("\\n|\\r(?!\\n)"));
    OwnLine result;
    // A byte order mark at the very start stands in front of the first line.
    qsizetype lineStart = text.startsWith(QStringLiteral("\u00EF\u00BB\u00BF")) ? 3 : 0;
    while (lineStart < text.size()) {
        // For a carriage return followed by a line feed the match is the line feed. The carriage
        // return then lies inside the line, where the token pattern treats it as a separator, so
        // both kinds of line end give the same tokens.
        qsizetype lineEnd = text.indexOf(lineBreak, lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        QStringList tokens;
        qsizetype lastEnd = -1;
        QRegularExpressionMatchIterator it = token.globalMatch(text, lineStart);
        // The matches run on through the rest of the text, so the loop needs both stops: the
        // line's end and the 33rd token. The second one leaves out a comment behind the values. It
        // also means that complete says nothing about surplus values; the tests for such lines
        // state their expectation in the data row.
        while (it.hasNext() && tokens.size() < 33) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedStart() >= lineEnd)
                break;
            if (tokens.isEmpty())
                result.textStart = match.capturedStart() + id.size();
            tokens.append(match.captured());
            lastEnd = match.capturedEnd();
        }
        if (!tokens.isEmpty() && tokens.first() == id) {
            result.found = true;
            // The end of the text ends the last value as a line break does.
            result.complete = tokens.size() == 33;
            result.values = tokens.mid(1);
            // lastEnd is the offset of the separator behind the last token, so the range takes
            // that separator in. On a last line without a line break this gives the text's size
            // plus one.
            result.textEnd = lastEnd + 1;
            return result;
        }
        // Steps over the one letter that ended the line. After the last line this goes past the
        // text's size and ends the loop.
        lineStart = lineEnd + 1;
    }
    return result;
}

// Everything a location may change, apart from the tab strip, one line per item.
QStringList stateOf(const HandlingEditor &editor)
{
    // The strip is left out because a name that is not found switches it off while the rest has to
    // stay as it was; tests check it through TabStripProbe. As a list of lines, a failed
    // comparison points at the item that differs.
    return test::EditorSnapshot(editor).lines();
}

// Reads the value slots in order. The identifier has a slot of its own, which callers compare
// separately.
QStringList valueSlots(const HandlingEditor &editor)
{
    QStringList values;
    for (int k = 0; k < CarRecord::ValueCount; ++k)
        values.append(editor.slot(k));
    return values;
}

// A location from a hint is the one the search makes: its line, outcome, tokens and places.
void verifySameLocation(const CarLocation &hinted, const CarLocation &searched)
{
    QCOMPARE(hinted.position, searched.position);
    QCOMPARE(hinted.outcome, searched.outcome);
    QCOMPARE(hinted.beyondLimit, searched.beyondLimit);
    QCOMPARE(hinted.range, searched.range);
    QCOMPARE(hinted.tokenCount, searched.tokenCount);
    // The counts were compared above, and a failed QCOMPARE leaves the function, so both sides
    // have this many entries. Entries past tokenCount are not looked at.
    for (int k = 0; k < hinted.tokenCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        QCOMPARE(hinted.tokens[index], searched.tokens[index]);
        QCOMPARE(hinted.spans[index], searched.spans[index]);
    }
}

// The build passes the directory in as a string literal, which QStringLiteral needs.
QString sharedDataDirectory()
{
    return QStringLiteral(TARVIK_TEST_DATA);
}

QString locatorDataDirectory()
{
    return test::dataPath(QStringLiteral("locator"));
}

} // namespace

// Qt Test calls a function's _data partner once to fill the table and then the function once per
// row, with init and cleanup around each run. The names and types in QFETCH have to match those in
// addColumn, or the row fails.
class TestCarLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void locatesOwnLine_data();
    void locatesOwnLine();
    void locatingTwiceGivesSameResult();
    void loadForgetsWhereTheLinesWere();
    void scanLimit_data();
    void scanLimit();
    void notFound_data();
    void notFound();
    void skipsForeignOccurrences_data();
    void skipsForeignOccurrences();
    void failedLocationChangesNothing_data();
    void failedLocationChangesNothing();
    void choiceListsFromCodes_data();
    void choiceListsFromCodes();
    void choiceListsSetInOrder();
    void choiceListsAnnouncedWhenTheyStay();
    void completeFile_data();
    void completeFile();
    void tabbedFile_data();
    void tabbedFile();
    void wholeListInTurn_data();
    void wholeListInTurn();
    void hintIsTakenOnlyWhereItHolds_data();
    void hintIsTakenOnlyWhereItHolds();
    void sameVehicleInAnotherFile_data();
    void sameVehicleInAnotherFile();
    void ownLinesAsTheSearchFindsThem_data();
    void ownLinesAsTheSearchFindsThem();
    void limitCountsInTheTextGiven_data();
    void limitCountsInTheTextGiven();

private:
    // Not static, unlike the other two helpers, because it writes into m_dir.
    bool loadText(HandlingEditor &editor, const QString &text);
    static bool loadFrom(HandlingEditor &editor, const QString &directory, const QString &name);
    // A failed check in here returns from this helper and not from the test that called it. A test
    // that builds on the result therefore asks QTest::currentTestFailed() before it goes on.
    static void verifyLocated(const HandlingEditor &editor, const test::TabStripProbe &tabStrip,
                              const test::RecordingMessages &messages, const QString &carname,
                              const OwnLine &expected);

    // Holds the handling.cfg that loadText writes. It is made anew for each data row and is null
    // between runs.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A fresh directory for each row keeps a file written by an earlier row from being read by a later
// one.
void TestCarLocator::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Destroying the QTemporaryDir removes the directory with its contents. Qt Test calls this after a
// failed test function too.
void TestCarLocator::cleanup()
{
    m_dir.reset();
}

// Goes through a real file so that the editor's own loading takes part. Latin-1 turns each letter
// of the text into one byte, so offsets in the text and in the file agree and the three letters of
// a byte order mark become its three bytes.
bool TestCarLocator::loadText(HandlingEditor &editor, const QString &text)
{
    // The name stays the same, so a second call within one test replaces the file under the path
    // that was loaded before.
    const QString name = QStringLiteral("handling.cfg");
    return test::writeBytes(m_dir->filePath(name), text.toLatin1())
           && loadFrom(editor, m_dir->path(), name);
}

// The reason of a failed load goes to the test log, since the caller's QVERIFY shows only that the
// result was false.
bool TestCarLocator::loadFrom(HandlingEditor &editor, const QString &directory, const QString &name)
{
    QString why;
    if (editor.loadFile(directory, name, &why))
        return true;
    qWarning("%s", qPrintable(why));
    return false;
}

void TestCarLocator::verifyLocated(const HandlingEditor &editor,
                                   const test::TabStripProbe &tabStrip,
                                   const test::RecordingMessages &messages, const QString &carname,
                                   const OwnLine &expected)
{
    // The expectation is checked first. A fixture that lacks a full line for the vehicle then
    // fails here with the name, instead of as a puzzling difference in the slots.
    QVERIFY2(expected.found && expected.complete, qPrintable(carname));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(editor.slot(CarRecord::IdentifierSlot), carname);
    QCOMPARE(valueSlots(editor), expected.values);
    QCOMPARE(test::startOf(editor), expected.textStart);
    QCOMPARE(test::endOf(editor), expected.textEnd);
    // The range must still fit the text it was taken from; on a last line without a line break it
    // does so although it ends one past the text.
    QVERIFY(editor.rangeFits());
    QVERIFY(tabStrip.isEnabled());
}

// Each row varies one thing around the same 32 values: the separators, the place in the file, what
// follows the last value, or how the name was typed. The values expected are the same throughout,
// so a difference points straight at the parsing.
void TestCarLocator::locatesOwnLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("carname");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<qsizetype>("textStart");
    QTest::addColumn<qsizetype>("textEnd");
    QTest::addColumn<QString>("range");      // offsets text_start up to text_end
    QTest::addColumn<QString>("identifier"); // what slot 99 receives

    const QString id = QStringLiteral("LANDSTAL");
    const QStringList values = lineValues();
    const QString header = QStringLiteral("; handling\r\n;\r\n");
    const QString next =
        vehicleLine(QStringLiteral("IDAHO"), lineValues()) + QStringLiteral("\r\n");

    // The text is before + lead + id + rest + after; rest ends with the separator that
    // completes the last value.
    auto addRow = [&](const char *name, const QString &before, const QString &lead,
                      const QString &rest, const QString &after) {
        // start is the offset of the first separator behind the identifier. With the 15 letters of
        // header, no lead and the 8 letters of LANDSTAL it is 23, and the range ends rest.size()
        // letters later.
        const qsizetype start = before.size() + lead.size() + id.size();
        QTest::newRow(name) << before + lead + id + rest + after << id << values << start
                            << start + rest.size() << rest << id;
    };

    const QString blanks = QStringLiteral(" ") + values.join(u' ');
    addRow("single blanks, CR LF", header, QString(), blanks + u'\r', QStringLiteral("\n") + next);

    // Runs of separators must give the same slots; only text_end moves.
    QString runs;
    // The separators take turns by k: two blanks, a tab and a blank before value 0, a single tab
    // before value 1, three blanks before value 2, then the same again.
    for (int k = 0; k < values.size(); ++k)
        runs += (k % 3 == 0   ? QStringLiteral("  \t ")
                 : k % 3 == 1 ? QStringLiteral("\t")
                              : QStringLiteral("   "))
                + values[k];
    addRow("runs of blanks and tabs", header, QString(), runs + u'\r', QStringLiteral("\n") + next);
    addRow("tabs only", header, QString(), QStringLiteral("\t") + values.join(u'\t') + u'\r',
           QStringLiteral("\n") + next);
    addRow("blanks and a tab in front of the identifier", header, QStringLiteral("  \t"),
           blanks + u'\r', QStringLiteral("\n") + next);
    addRow("first line of the file", QString(), QString(), blanks + u'\r',
           QStringLiteral("\n") + next);
    addRow("last line of the file", header + next, QString(), blanks + u'\r', QStringLiteral("\n"));
    // A comment behind the values is no value: the game stops reading there.
    addRow("comment behind the values", header, QString(), blanks + u' ',
           QStringLiteral(";mod X Y\r\n") + next);
    addRow("comment glued to the last value", header, QString(), blanks + u';',
           QStringLiteral("X Y\r\n") + next);
    addRow("blank before the line end", header, QString(), blanks + u' ',
           QStringLiteral("\r\n") + next);
    // With the carriage returns gone, the line feed is the separator that completes the last value
    // and is the final letter of the range.
    QString lfNext = next;
    lfNext.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    addRow("line feed alone", QStringLiteral("; handling\n;\n"), QString(), blanks + u'\n', lfNext);
    addRow("line feed alone, last line", lfNext, QString(), blanks + u'\n', QString());
    // An editor's UTF-8 byte order mark, as the single-byte text holds it, is no part of the
    // first line's identifier.
    const QString mark = QStringLiteral("\u00EF\u00BB\u00BF");
    addRow("byte order mark in front of the first line", mark, QString(), blanks + u'\r',
           QStringLiteral("\n") + next);
    addRow("byte order mark, then blanks", mark, QStringLiteral(" \t"), blanks + u'\r',
           QStringLiteral("\n") + next);

    // The end of the text ends the last value; the range then reaches one past the text.
    for (const QString &before : {header + next, mark}) {
        // Nothing stands behind the last value here. The end expected is the size plus one, while
        // the range text is just the blanks and values, because there is no separator to take in.
        const QString whole = before + id + blanks;
        const qsizetype start = before.size() + id.size();
        QTest::addRow("last line without a line break%s", before == mark ? ", only line" : "")
            << whole << id << values << start << whole.size() + 1 << blanks << id;
    }

    // Blanks after the search text are not part of the identifier: the range starts right after
    // the identifier as it stands in the file.
    const QString text = header + id + blanks + QStringLiteral("\r\n") + next;
    const qsizetype start = header.size() + id.size();
    // A name typed with a blank in front gets a text whose line also starts with a blank, which
    // moves start and end by one. Blanks typed behind the name need nothing in the text to match
    // them, and the identifier slot receives the name without either.
    for (const QString &typed : {id + u' ', id + QStringLiteral("  \t "),
                                 QStringLiteral(" ") + id + QStringLiteral(" ")}) {
        const bool lead = typed.startsWith(u' ');
        QTest::addRow("search text \"%s\"", qPrintable(typed))
            << (lead ? header + u' ' + text.sliced(header.size()) : text) << typed << values
            << start + (lead ? 1 : 0) << start + (lead ? 1 : 0) + blanks.size() + 1
            << blanks + u'\r' << id;
    }
    // The blanks typed stand right in front of the identifier; a tab may come before them.
    QTest::newRow("search text \" LANDSTAL\", a tab and a blank in front of the line")
        << header + QStringLiteral("\t ") + text.sliced(header.size()) << QStringLiteral(" ") + id
        << values << start + 2 << start + 2 + blanks.size() + 1 << blanks + u'\r' << id;
}

void TestCarLocator::locatesOwnLine()
{
    QFETCH(QString, text);
    QFETCH(QString, carname);
    QFETCH(QStringList, values);
    QFETCH(qsizetype, textStart);
    QFETCH(qsizetype, textEnd);
    QFETCH(QString, range);
    QFETCH(QString, identifier);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadText(editor, text));

    editor.getCarSuper(carname, MaxParams);

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(editor.slot(CarRecord::IdentifierSlot), identifier);
    QCOMPARE(valueSlots(editor), values);
    QCOMPARE(test::startOf(editor), textStart);
    QCOMPARE(test::endOf(editor), textEnd);
    // mid stops at the end of the text, so this also holds for the rows whose range ends one past
    // it.
    QCOMPARE(text.mid(textStart, textEnd - textStart), range);
    QVERIFY(editor.rangeFits());
    QVERIFY(tabStrip.isEnabled());
    // Locating reads the buffer and leaves its text as it was, line ends included.
    QCOMPARE(editor.buffer().text(), text);
}

// Where a vehicle's line stood in the file before is no hint for the next file: there, the same
// place may hold a later line of the same vehicle, and the first one counts.
void TestCarLocator::loadForgetsWhereTheLinesWere()
{
    QStringList values = lineValues();
    // The shorter value tells the two LANDSTAL lines apart: slot 0 is "1" from the first line and
    // "1000.0" from the other.
    values[0] = QStringLiteral("1");
    const QString otherFirst = vehicleLine(QStringLiteral("LANDSTAL"), values) + u"\r\n"_s;
    const QString line = vehicleLine(QStringLiteral("LANDSTAL"), lineValues()) + u"\r\n"_s;
    // A comment as long as the second file's first line: LANDSTAL's line then stands at the same
    // place in both files, the second one's second line.
    const QString comment = u';' + QString(otherFirst.size() - 3, u'-') + u"\r\n"_s;
    QCOMPARE(comment.size(), otherFirst.size());
    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    QVERIFY(loadText(editor, comment + line));
    // This locates the line behind the comment, so the editor has seen LANDSTAL at the very place
    // where the second file holds its later line.
    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);
    QCOMPARE(editor.slot(0), lineValues()[0]);

    QVERIFY(loadText(editor, otherFirst + line));
    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(editor.slot(0), u"1"_s);
    // The identifier opens the text, so the range starts right behind its eight letters. A start
    // further on would mean that the second line was taken.
    QCOMPARE(test::startOf(editor), qsizetype(8));
}

// Locating a vehicle must depend on the text and the name alone, not on what was located before.
// IDAHO is located twice in a row and once more after STINGER, and all three states must be equal.
void TestCarLocator::locatingTwiceGivesSameResult()
{
    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, sharedDataDirectory(), QStringLiteral("handling-complete.cfg")));

    editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
    const QStringList first = stateOf(editor);
    QCOMPARE(editor.slot(CarRecord::IdentifierSlot), QStringLiteral("IDAHO"));

    editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
    QCOMPARE(stateOf(editor), first);

    editor.getCarSuper(QStringLiteral("STINGER"), MaxParams);
    // Makes sure that the snapshot notices another vehicle; without this, the equal states around
    // it would prove little.
    QVERIFY(stateOf(editor) != first);
    editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
    QCOMPARE(stateOf(editor), first);
    QCOMPARE(messages.texts(), QStringList());
}

// Places LANDSTAL's line to the letter around the scan limit. The boundary is the separator that
// completes the last value: at position 100001 the line is still taken, at 100002 it is not,
// whichever kind of line end stands there. The end position is compared for located rows only, the
// others carry 0.
void TestCarLocator::scanLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: located
    QTest::addColumn<qsizetype>("textEnd");

    // IDAHO stands in front of the padding, well within the limit, so that each row has a vehicle
    // to locate first. Its drive code differs from the one in LANDSTAL's line.
    const QString head = vehicleLine(QStringLiteral("IDAHO"), lineValues(QStringLiteral("F")))
                         + QStringLiteral("\r\n");
    const QString body =
        vehicleLine(QStringLiteral("LANDSTAL"),
                    lineValues(QStringLiteral("4"), QStringLiteral("D"), QStringLiteral("0"),
                               QStringLiteral("3"), QStringLiteral("0")));
    const QString tail =
        vehicleLine(QStringLiteral("STINGER"), lineValues()) + QStringLiteral("\r\n");
    // Gives a comment line of exactly size letters: the semicolon, size - 3 times x, and the two
    // letters of the line end. It needs a size of at least 3.
    auto padding = [](qsizetype size) {
        return QStringLiteral(";") + QString(size - 3, u'x') + QStringLiteral("\r\n");
    };

    // The separator that ends LANDSTAL's last value lies at position end.
    auto endingAt = [&](qsizetype end, const QString &lineEnd) {
        // Everything before lineEnd adds up to end - 1 letters, so its first letter has position
        // end. For 100000, head has 220 letters and body 221, which leaves 99558 for the padding.
        return head + padding(end - 1 - head.size() - body.size()) + body + lineEnd + tail;
    };
    // LANDSTAL itself begins at position start.
    auto startingAt = [&](qsizetype start) {
        // Here head and padding alone make start - 1 letters, and the identifier's first letter is
        // at start.
        return head + padding(start - 1 - head.size()) + body + QStringLiteral("\r\n") + tail;
    };

    const QString located;
    const QString incomplete = incompleteText();
    QTest::newRow("carriage return at 100000")
        << endingAt(100000, QStringLiteral("\r\n")) << located << qsizetype(100000);
    QTest::newRow("carriage return at 100001")
        << endingAt(100001, QStringLiteral("\r\n")) << located << qsizetype(100001);
    QTest::newRow("line feed alone at 100001")
        << endingAt(100001, QStringLiteral("\n")) << located << qsizetype(100001);
    QTest::newRow("carriage return at 100002")
        << endingAt(100002, QStringLiteral("\r\n")) << incomplete << qsizetype(0);
    QTest::newRow("line feed alone at 100002")
        << endingAt(100002, QStringLiteral("\n")) << incomplete << qsizetype(0);
    // The identifier itself lies at the limit or behind it in these rows. The vehicle still has a
    // line in the file, so the message is the one for a line that cannot be taken, and not that
    // the vehicle is missing.
    QTest::newRow("identifier at 100000") << startingAt(100000) << incomplete << qsizetype(0);
    QTest::newRow("identifier at 100001") << startingAt(100001) << incomplete << qsizetype(0);
    QTest::newRow("identifier far beyond the limit")
        << startingAt(3 * CarLocator::ScanLimit) << incomplete << qsizetype(0);
    // The end of the text at 100001 ends the last value as a line break there would.
    QTest::newRow("end of the text at 100001")
        << head + padding(100000 - head.size() - body.size()) + body << located
        << qsizetype(100001);
    QTest::newRow("end of the text at 100002")
        << head + padding(100001 - head.size() - body.size()) + body << incomplete << qsizetype(0);
    // A vehicle that is not in the file is not found, however long the file.
    QTest::newRow("absent, text just beyond the limit")
        << head + padding(CarLocator::ScanLimit) + tail << notFoundText() << qsizetype(0);
    QTest::newRow("absent, text of a megabyte")
        << head + padding(qsizetype(1024) * 1024) + tail << notFoundText() << qsizetype(0);
    QTest::newRow("identifier at 150000") << startingAt(150000) << incomplete << qsizetype(0);
}

void TestCarLocator::scanLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(qsizetype, textEnd);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadText(editor, text));
    // Gives the editor a located vehicle and an enabled tab strip, so that a failure below has
    // something to leave alone.
    editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
    QCOMPARE(messages.texts(), QStringList());
    const QStringList before = stateOf(editor);

    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    // The tab strip goes off only for a vehicle that has no line in the file at all.
    QCOMPARE(tabStrip.isEnabled(), message != notFoundText());
    QCOMPARE(editor.buffer().text(), text);
    if (message.isEmpty()) {
        const OwnLine expected = ownLine(text, QStringLiteral("LANDSTAL"));
        // Checks the row against the second parser first: if the padding were off by one, the test
        // would fail here and not blame the locator.
        QCOMPARE(expected.textEnd, textEnd);
        verifyLocated(editor, tabStrip, messages, QStringLiteral("LANDSTAL"), expected);
        // In the order of the lists, abs "0", drive "4", engine "D", front "3" and rear "0" are
        // the entries 1, 2, 1, 3 and 0.
        const QList<int> shown{1, 2, 1, 3, 0};
        for (int list = 0; list < 5; ++list)
            QCOMPARE(editor.choicePosition(list), shown[list]);
    } else {
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.shown.first().icon, MessageIcon::Critical);
        // The line under the message names the vehicle in German quotation marks; this holds for
        // both kinds of failure.
        QVERIFY2(messages.shown.first().informative.contains(u"„LANDSTAL“"),
                 qPrintable(messages.shown.first().informative));
        QCOMPARE(stateOf(editor), before);
    }
}

// Each row pairs a vehicle that the fixture holds with a name that begins no line of it. Upper and
// lower case count as different, and a name has to match the whole first token, not its beginning
// or its tail.
void TestCarLocator::notFound_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("carname");

    const QString comment = QStringLiteral("comment.cfg");
    QTest::newRow("lower case") << comment << QStringLiteral("IDAHO") << QStringLiteral("landstal");
    QTest::newRow("empty text") << comment << QStringLiteral("IDAHO") << QString();
    QTest::newRow("blanks only") << comment << QStringLiteral("IDAHO") << QStringLiteral(" \t ");
    QTest::newRow("absent vehicle") << comment << QStringLiteral("IDAHO") << QStringLiteral("PONY");
    // The text does stand in the file letter for letter, but it reaches over a separator and so
    // can equal no single token.
    QTest::newRow("search text running into the values")
        << comment << QStringLiteral("IDAHO") << QStringLiteral("LANDSTAL 1700.0");
    QTest::newRow("only inside another token")
        << comment << QStringLiteral("LANDSTAL") << QStringLiteral("IDAHO_");
    QTest::newRow("prefix of a longer identifier")
        << QStringLiteral("prefix.cfg") << QStringLiteral("SABRETUR") << QStringLiteral("SABRE");
    QTest::newRow("tail of a longer identifier")
        << QStringLiteral("tail.cfg") << QStringLiteral("DODO") << QStringLiteral("TRAIN");
    // A line feed ends every identifier: no name reaches into the next line.
    QTest::newRow("name running into the next line")
        << QStringLiteral("alone_lf.cfg") << QStringLiteral("STINGER")
        << QStringLiteral("LANDSTAL\n1700.0");
    // Only the very start of the file may hold a byte order mark.
    QTest::newRow("behind a byte order mark inside the text")
        << QStringLiteral("byte_order_mark.cfg") << QStringLiteral("LANDSTAL")
        << QStringLiteral("STINGER");
}

// Checks a failed search from both sides: what was shown stays, apart from the tab strip, and the
// next successful search brings the strip back without any other change.
void TestCarLocator::notFound()
{
    QFETCH(QString, fixture);
    QFETCH(QString, previous);
    QFETCH(QString, carname);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, locatorDataDirectory(), fixture));
    const QString text = editor.buffer().text();
    editor.getCarSuper(previous, MaxParams);
    verifyLocated(editor, tabStrip, messages, previous, ownLine(text, previous));
    // verifyLocated returns only from itself when it fails. Going on would compare against a state
    // that was wrong from the start.
    if (QTest::currentTestFailed())
        return;
    const QStringList before = stateOf(editor);

    editor.getCarSuper(carname, MaxParams);

    QCOMPARE(messages.texts(), QStringList{notFoundText()});
    QCOMPARE(messages.shown.first().icon, MessageIcon::Critical);
    // Which vehicle: the box names it.
    const QString named = carname.trimmed();
    // The name is expected without the blanks around it. When nothing is left, as for the empty
    // text and the blanks, the box says that there is no name instead of quoting one.
    QVERIFY2(messages.shown.first().informative.contains(named.isEmpty() ? u"kein Autoname"_s
                                                                         : u"„%1“"_s.arg(named)),
             qPrintable(messages.shown.first().informative));
    QVERIFY(!tabStrip.isEnabled());
    QCOMPARE(stateOf(editor), before);
    QCOMPARE(editor.buffer().text(), text);

    // The next vehicle found switches the tab strip on again.
    messages.shown.clear();
    // The same vehicle as before, so the snapshot has to be equal again in full.
    editor.getCarSuper(previous, MaxParams);
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(tabStrip.isEnabled());
    QCOMPARE(stateOf(editor), before);
}

// In these fixtures the name, or something that contains it, may also stand in front of the
// vehicle's own line. The first value tells whether the right line was read, and lineEnd is the
// one letter expected at the end of the range.
void TestCarLocator::skipsForeignOccurrences_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("carname");
    QTest::addColumn<QString>("mass"); // slot 0 of the vehicle's own line
    QTest::addColumn<QString>("lineEnd");

    // For a line ending in carriage return and line feed it is the carriage return that completes
    // the last value, so these rows expect that letter alone.
    const QString cr = QStringLiteral("\r");
    const QString lf = QStringLiteral("\n");
    // The first occurrences lie in comments and inside "IDAHO_LANDSTAL".
    QTest::newRow("after comments") << QStringLiteral("comment.cfg") << QStringLiteral("LANDSTAL")
                                    << QStringLiteral("1700.0") << cr;
    QTest::newRow("after a longer token")
        << QStringLiteral("comment.cfg") << QStringLiteral("IDAHO") << QStringLiteral("1900.0")
        << cr;
    QTest::newRow("after a tail of another identifier")
        << QStringLiteral("tail.cfg") << QStringLiteral("DODO") << QStringLiteral("2500.0") << cr;
    QTest::newRow("the longer identifier itself")
        << QStringLiteral("tail.cfg") << QStringLiteral("AIRTRAIN") << QStringLiteral("25500.0")
        << cr;
    QTest::newRow("identifier with a digit")
        << QStringLiteral("prefix.cfg") << QStringLiteral("SABRE1") << QStringLiteral("1700.0")
        << cr;
    QTest::newRow("line feeds, first vehicle")
        << QStringLiteral("lf_only.cfg") << QStringLiteral("LANDSTAL") << QStringLiteral("1700.0")
        << lf;
    // This line ends in a blank and then the line feed: the blank completes the last value.
    QTest::newRow("line feeds, blank before the end")
        << QStringLiteral("lf_only.cfg") << QStringLiteral("IDAHO") << QStringLiteral("1900.0")
        << QStringLiteral(" ");
    QTest::newRow("line feeds, last vehicle")
        << QStringLiteral("lf_only.cfg") << QStringLiteral("STINGER") << QStringLiteral("1800.0")
        << lf;
    // The line before lacks a value. A scan that did not stop at its end would take STINGER for
    // the missing one and then miss STINGER's own line.
    QTest::newRow("after a short line")
        << QStringLiteral("short_line.cfg") << QStringLiteral("STINGER") << QStringLiteral("1800.0")
        << cr;
    QTest::newRow("line feeds, after a short line")
        << QStringLiteral("short_line_lf.cfg") << QStringLiteral("STINGER")
        << QStringLiteral("1800.0") << lf;
    // A carriage return alone ends the short line: the next identifier is no value of it.
    QTest::newRow("after a line cut by a stray carriage return")
        << QStringLiteral("stray_cr.cfg") << QStringLiteral("STINGER") << QStringLiteral("1800.0")
        << cr;
    // Hand-edited files often end without a line break: the end of the text ends the last value.
    QTest::newRow("last line without a line break")
        << QStringLiteral("no_line_end.cfg") << QStringLiteral("LANDSTAL")
        << QStringLiteral("1700.0") << QString();
}

void TestCarLocator::skipsForeignOccurrences()
{
    QFETCH(QString, fixture);
    QFETCH(QString, carname);
    QFETCH(QString, mass);
    QFETCH(QString, lineEnd);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, locatorDataDirectory(), fixture));
    // The raw bytes are read apart from the editor, for the comparison at the end of the test.
    const QByteArray file = test::readBytes(test::dataPath(QStringLiteral("locator/") + fixture));

    editor.getCarSuper(carname, MaxParams);

    verifyLocated(editor, tabStrip, messages, carname, ownLine(editor.buffer().text(), carname));
    QCOMPARE(editor.slot(0), mass);
    const qsizetype start = test::startOf(editor);
    const qsizetype end = test::endOf(editor);
    // getLetterAt counts from 1, and so does end taken as a position: it names the separator that
    // completed the last value. Past the end of the text the result is empty.
    QCOMPARE(editor.buffer().getLetterAt(end, 1), lineEnd);
    // The range begins right after the identifier at the start of its own line.
    QCOMPARE(editor.buffer().getLetterAt(start - carname.size() + 1, carname.size()), carname);
    // One letter further to the front. It is empty for the first line of a file, where the
    // position asked for is 0.
    const QString before = editor.buffer().getLetterAt(start - carname.size(), 1);
    QVERIFY(before.isEmpty() || before == u"\n" || before == u"\r");
    // The range ends with the separator that ended the last value, or with the text itself.
    QCOMPARE(end == editor.buffer().text().size() + 1, lineEnd.isEmpty());
    // Line ends stay as they were in the file.
    QCOMPARE(editor.buffer().bytes(), file);
}

// LANDSTAL's line in these fixtures has any number of values but 32. Too many fail like too few,
// and the count in the message takes in the surplus ones, as with 35 and 33.
void TestCarLocator::failedLocationChangesNothing_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("previous"); // empty: nothing located before
    QTest::addColumn<int>("valueCount");   // as the message names it

    QTest::newRow("one value short, CR LF")
        << QStringLiteral("short_line.cfg") << QStringLiteral("IDAHO") << 31;
    QTest::newRow("one value short, line feed alone")
        << QStringLiteral("short_line_lf.cfg") << QStringLiteral("IDAHO") << 31;
    QTest::newRow("one value short, nothing located before")
        << QStringLiteral("short_line.cfg") << QString() << 31;
    QTest::newRow("one value short at the end of the text")
        << QStringLiteral("short_no_line_end.cfg") << QStringLiteral("IDAHO") << 31;
    // A line with nothing but the identifier counts as the vehicle's line with 0 values, not as a
    // vehicle that is missing.
    QTest::newRow("identifier alone on its line")
        << QStringLiteral("alone.cfg") << QStringLiteral("IDAHO") << 0;
    QTest::newRow("identifier alone on its line, line feed alone")
        << QStringLiteral("alone_lf.cfg") << QStringLiteral("IDAHO") << 0;
    QTest::newRow("one value short, then a stray carriage return")
        << QStringLiteral("stray_cr.cfg") << QStringLiteral("IDAHO") << 31;
    // The next game's lines hold three values more.
    QTest::newRow("three values more")
        << QStringLiteral("three_more.cfg") << QStringLiteral("IDAHO") << 35;
    QTest::newRow("a value more behind the last, then a comment")
        << QStringLiteral("one_more_comment.cfg") << QStringLiteral("IDAHO") << 33;
}

// Whatever ends the scan early, the previous vehicle stays whole: no slot from the failed line.
void TestCarLocator::failedLocationChangesNothing()
{
    QFETCH(QString, fixture);
    QFETCH(QString, previous);
    QFETCH(int, valueCount);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, locatorDataDirectory(), fixture));
    const QString text = editor.buffer().text();
    // An empty previous leaves the editor as it is after loading, which covers a failure with no
    // vehicle to fall back on.
    if (!previous.isEmpty()) {
        editor.getCarSuper(previous, MaxParams);
        verifyLocated(editor, tabStrip, messages, previous, ownLine(text, previous));
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList before = stateOf(editor);

    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    QCOMPARE(messages.texts(), QStringList{incompleteText()});
    QCOMPARE(messages.shown.first().icon, MessageIcon::Critical);
    // The whole sentence is compared, so the number of values found has to be exact: a line one
    // short reads "31 statt 32".
    QCOMPARE(messages.shown.first().informative,
             QStringLiteral("Die Zeile von „LANDSTAL“ hat %1 statt 32 Werte.").arg(valueCount));
    QCOMPARE(stateOf(editor), before);
    // With nothing shown before, nothing is there to switch tabs for.
    QCOMPARE(tabStrip.isEnabled(), !previous.isEmpty());
    QCOMPARE(editor.buffer().text(), text);
    // The name shown belongs to the slots. If it changed to LANDSTAL here, the previous vehicle's
    // values would stand under the wrong name.
    QCOMPARE(editor.shownName(), previous);
}

// Each row gives the codes in the line, the entries that the lists then show, and the codes in the
// slots afterwards. The last two differ from the line in the abs column alone, where a code other
// than "0" is rewritten to "1". Rows with and without a vehicle located before show that an
// unknown code clears a list instead of leaving the old entry.
void TestCarLocator::choiceListsFromCodes_data()
{
    QTest::addColumn<QStringList>("codes"); // abs, drive, engine, front, rear as in the line
    QTest::addColumn<bool>("locateFirst");  // IDAHO first: Nein, Rear, Diesel, Klein, Groß
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("codeSlots"); // slots 18, 14, 15, 30, 31 afterwards

    // Takes the codes in the order of the choice lists, not in the order of the slots, where drive
    // and engine come before abs.
    auto codes = [](const char *abs, const char *drive, const char *engine, const char *front,
                    const char *rear) {
        return QStringList{QLatin1String(abs), QLatin1String(drive), QLatin1String(engine),
                           QLatin1String(front), QLatin1String(rear)};
    };
    // The position of a list that shows no entry.
    const int none = HandlingEditor::NoPosition;

    QTest::newRow("first entries") << codes("1", "F", "P", "0", "0") << true
                                   << QList<int>{0, 0, 0, 0, 0} << codes("1", "F", "P", "0", "0");
    QTest::newRow("second entries") << codes("0", "R", "D", "1", "1") << true
                                    << QList<int>{1, 1, 1, 1, 1} << codes("0", "R", "D", "1", "1");
    QTest::newRow("third entries") << codes("1", "4", "E", "2", "2") << true
                                   << QList<int>{0, 2, 2, 2, 2} << codes("1", "4", "E", "2", "2");
    QTest::newRow("light code 3 is Weit")
        << codes("1", "F", "P", "3", "3") << true << QList<int>{0, 0, 0, 3, 3}
        << codes("1", "F", "P", "3", "3");
    QTest::newRow("first entries from nothing shown")
        << codes("0", "F", "E", "3", "0") << false << QList<int>{1, 0, 2, 3, 0}
        << codes("0", "F", "E", "3", "0");
    // Any ABS code but "0" shows "Ja", and the pick that goes with it writes "1".
    QTest::newRow("abs 2 after Nein")
        << codes("2", "R", "D", "1", "2") << true << QList<int>{0, 1, 1, 1, 2}
        << codes("1", "R", "D", "1", "2");
    QTest::newRow("abs 2 from nothing shown")
        << codes("2", "R", "D", "1", "2") << false << QList<int>{0, 1, 1, 1, 2}
        << codes("1", "R", "D", "1", "2");
    // The code is the word "empty", since blanks separate the values and a line cannot hold a
    // value without letters. It is not "0", so it counts as "Ja" like the "2" above.
    QTest::newRow("abs text empty") << codes("empty", "R", "D", "1", "2") << true
                                    << QList<int>{0, 1, 1, 1, 2} << codes("1", "R", "D", "1", "2");
    // Codes outside the table show no entry, never the previous vehicle's, and stay in their
    // slots.
    QTest::newRow("drive X") << codes("0", "X", "D", "1", "2") << true
                             << QList<int>{1, none, 1, 1, 2} << codes("0", "X", "D", "1", "2");
    QTest::newRow("unknown codes after other entries")
        << codes("1", "f", "p", "4", "x") << true << QList<int>{0, none, none, none, none}
        << codes("1", "f", "p", "4", "x");
    QTest::newRow("unknown codes from nothing shown")
        << codes("0", "X", "Q", "9", "-1") << false << QList<int>{1, none, none, none, none}
        << codes("0", "X", "Q", "9", "-1");
}

// Locates a line with the row's codes, after IDAHO where the row asks for it, and checks the
// lists, their slots and then all other slots.
void TestCarLocator::choiceListsFromCodes()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, locateFirst);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, codeSlots);

    const QStringList previous =
        lineValues(QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("0"),
                   QStringLiteral("1"), QStringLiteral("2"));
    // lineValues takes drive, engine and abs, while codes begins with abs, hence the changed order
    // of the first three.
    QStringList values = lineValues(codes[1], codes[2], codes[0], codes[3], codes[4]);
    const QString text = vehicleLine(QStringLiteral("IDAHO"), previous) + QStringLiteral("\r\n")
                         + vehicleLine(QStringLiteral("LANDSTAL"), values) + QStringLiteral("\r\n");

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadText(editor, text));
    if (locateFirst) {
        editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
        // IDAHO's codes "0", "R", "D", "1", "2" in list order. None of the lists is without an
        // entry, so one that shows none afterwards has been cleared by the second location.
        const QList<int> shown{1, 1, 1, 1, 2};
        for (int list = 0; list < 5; ++list)
            QCOMPARE(editor.choicePosition(list), shown[list]);
    }

    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    QCOMPARE(messages.texts(), QStringList());
    const QList<int> codeSlotIndices{18, 14, 15, 30, 31};
    for (int list = 0; list < 5; ++list) {
        // Ties the order of the columns in this test to the field table: list 0 writes slot 18,
        // list 1 slot 14, and so on. A reordered table fails here first.
        QCOMPARE(fields::choiceLists[static_cast<std::size_t>(list)].codeSlot,
                 codeSlotIndices[list]);
        QCOMPARE(editor.choicePosition(list), positions[list]);
        QCOMPARE(editor.slot(codeSlotIndices[list]), codeSlots[list]);
        // Turns the values of the line into the ones expected in the slots, so that the comparison
        // below covers the 27 other slots as well.
        values[codeSlotIndices[list]] = codeSlots[list];
    }
    // The picks write their code slots and nothing else.
    QCOMPARE(valueSlots(editor), values);
    QCOMPARE(editor.buffer().text(), text);
}

// Watches the signals of one location to pin down the order of the steps: the slots are filled
// from the line, then the lists are set from 0 to 4, and setting the abs list writes its slot once
// more.
void TestCarLocator::choiceListsSetInOrder()
{
    const QString text =
        vehicleLine(QStringLiteral("LANDSTAL"),
                    lineValues(QStringLiteral("4"), QStringLiteral("E"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("1")))
        + QStringLiteral("\r\n");
    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadText(editor, text));
    // The spies start after the load, so they record the signals of the location alone.
    QSignalSpy positions(&editor, &HandlingEditor::choicePositionChanged);
    QSignalSpy slotWrites(&editor, &HandlingEditor::slotChanged);

    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    QList<int> order;
    for (const QList<QVariant> &change : positions)
        order.append(change.at(0).toInt());
    // One announcement for each list and none twice. Argument 0 of the signal is the list,
    // argument 1 its position.
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    // The ABS pick runs after the slots are filled: "2" is read first, then "1" is written.
    QList<QString> absWrites;
    for (const QList<QVariant> &write : slotWrites) {
        if (write.at(0).toInt() == 18)
            absWrites.append(write.at(1).toString());
    }
    // The opposite order would leave "2" in the slot, and a single write would mean that the code
    // never passed through it.
    QCOMPARE(absWrites, (QList<QString>{QStringLiteral("2"), QStringLiteral("1")}));
}

void TestCarLocator::choiceListsAnnouncedWhenTheyStay()
{
    // Two vehicles with the same codes: the second location leaves every list where it was.
    const QString text = vehicleLine(QStringLiteral("IDAHO"), lineValues()) + QStringLiteral("\r\n")
                         + vehicleLine(QStringLiteral("LANDSTAL"), lineValues())
                         + QStringLiteral("\r\n");
    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    QVERIFY(loadText(editor, text));
    // The spy below starts after this first location, so it does not see the lists being set for
    // IDAHO.
    editor.getCarSuper(QStringLiteral("IDAHO"), MaxParams);
    QSignalSpy positions(&editor, &HandlingEditor::choicePositionChanged);

    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);

    // Still announced, so that a list whose text was typed over shows its entry again.
    QList<std::pair<int, int>> announced;
    for (const QList<QVariant> &change : positions)
        announced.append({change.at(0).toInt(), change.at(1).toInt()});
    // The default codes are abs "1", drive "R", engine "P", front "1" and rear "2", which are the
    // entries 0, 1, 0, 1 and 2.
    QCOMPARE(announced, (QList<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 2}}));
    QCOMPARE(messages.texts(), QStringList());
}

// Crosses the vehicles of the field table with three kinds of line end. A vehicle added to the
// table gets its rows by itself, and the complete file then has to hold a line for it.
void TestCarLocator::completeFile_data()
{
    QTest::addColumn<QString>("carname");
    QTest::addColumn<QString>("lineEnd"); // what stands for every CR LF of the file
    const QList<std::pair<const char *, QString>> lineEnds{
        {"CR LF", QStringLiteral("\r\n")},
        {"CR alone", QStringLiteral("\r")},
        {"LF alone", QStringLiteral("\n")},
    };
    for (const auto &[name, lineEnd] : lineEnds) {
        for (QStringView vehicle : fields::vehicles) {
            QTest::addRow("%s, %s", qPrintable(vehicle.toString()), name)
                << vehicle.toString() << lineEnd;
        }
    }
}

void TestCarLocator::completeFile()
{
    QFETCH(QString, carname);
    QFETCH(QString, lineEnd);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QString text = QString::fromLatin1(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)));
    // Changes the line ends in memory and writes the result through loadText, so one fixture
    // serves the three kinds.
    text.replace(QStringLiteral("\r\n"), lineEnd);
    QVERIFY(loadText(editor, text));

    editor.getCarSuper(carname, MaxParams);

    const OwnLine expected = ownLine(editor.buffer().text(), carname);
    verifyLocated(editor, tabStrip, messages, carname, expected);
    // expected.values was compared with the slots before; the count makes sure that both hold a
    // full line.
    QCOMPARE(expected.values.size(), 32);
    // The first letter of the line end completes the last value: the carriage return of CR LF, or
    // the single letter of the other two.
    QCOMPARE(editor.buffer().getLetterAt(test::endOf(editor), 1), lineEnd.first(1));
}

// found is stated by hand, not taken from ownLine, so that the second parser is itself checked
// against this known file.
void TestCarLocator::tabbedFile_data()
{
    QTest::addColumn<QString>("carname");
    QTest::addColumn<bool>("found");
    for (QStringView vehicle : fields::vehicles) {
        // These two occur only as the tails of "AIRTRAIN" and "DEADDODO".
        const bool found = vehicle != u"TRAIN" && vehicle != u"DODO";
        QTest::newRow(qPrintable(vehicle.toString())) << vehicle.toString() << found;
    }
}

// For a vehicle that is in the file this checks the full location. For the other two it locates
// LANDSTAL first and then expects the failure to leave LANDSTAL in place.
void TestCarLocator::tabbedFile()
{
    QFETCH(QString, carname);
    QFETCH(bool, found);

    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, sharedDataDirectory(), QStringLiteral("handling-tabbed.cfg")));
    const QString text = editor.buffer().text();
    const OwnLine expected = ownLine(text, carname);
    // Without this check, a mistake in ownLine could send a vehicle down the wrong branch and the
    // test would still pass.
    QCOMPARE(expected.found, found);

    if (found) {
        editor.getCarSuper(carname, MaxParams);
        verifyLocated(editor, tabStrip, messages, carname, expected);
        QCOMPARE(expected.values.size(), 32);
        return;
    }
    editor.getCarSuper(QStringLiteral("LANDSTAL"), MaxParams);
    verifyLocated(editor, tabStrip, messages, QStringLiteral("LANDSTAL"),
                  ownLine(text, QStringLiteral("LANDSTAL")));
    if (QTest::currentTestFailed())
        return;
    const QStringList before = stateOf(editor);
    editor.getCarSuper(carname, MaxParams);
    QCOMPARE(messages.texts(), QStringList{notFoundText()});
    QVERIFY(!tabStrip.isEnabled());
    QCOMPARE(stateOf(editor), before);
}

// The two messages for the tabbed file belong to TRAIN and DODO, which begin no line there.
void TestCarLocator::wholeListInTurn_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("complete") << QStringLiteral("handling-complete.cfg") << QStringList();
    QTest::newRow("tabbed") << QStringLiteral("handling-tabbed.cfg")
                            << QStringList{notFoundText(), notFoundText()};
}

// As the batch does: every vehicle of the list in turn, in one editor.
void TestCarLocator::wholeListInTurn()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, messages);

    test::RecordingMessages recorder;
    HandlingEditor editor(recorder);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, sharedDataDirectory(), fileName));
    const QString text = editor.buffer().text();

    QString lastLocated;
    for (QStringView vehicle : fields::vehicles) {
        const QString carname = vehicle.toString();
        // The recorder keeps the messages of the whole run, so a failure of this vehicle shows as
        // growth and not as a list that is not empty.
        const qsizetype shownBefore = recorder.shown.size();
        editor.getCarSuper(carname, MaxParams);
        const OwnLine expected = ownLine(text, carname);
        if (recorder.shown.size() > shownBefore) {
            QVERIFY2(!expected.found, qPrintable(carname));
            // After a failure the slots still hold the last vehicle that was located, however many
            // failed since.
            QCOMPARE(editor.slot(CarRecord::IdentifierSlot), lastLocated);
            continue;
        }
        QCOMPARE(editor.slot(CarRecord::IdentifierSlot), carname);
        QCOMPARE(valueSlots(editor), expected.values);
        QCOMPARE(test::endOf(editor), expected.textEnd);
        lastLocated = carname;
    }
    // The total and the wording are compared at the end, so a vehicle that failed without a cause
    // would show here too.
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(editor.buffer().text(), text);
}

// Hints and positions count from 1, and 0 stands for no line. Each row but the first gives a hint
// where the name is not the first token of its line, and the position is what a search without a
// hint finds.
void TestCarLocator::hintIsTakenOnlyWhereItHolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("carname");
    QTest::addColumn<qsizetype>("hint");
    QTest::addColumn<qsizetype>("position"); // where the own line is
    // The comment has 14 letters and its line end 2, so the second line starts at 17. The LANDSTAL
    // inside the comment starts at 3, which is the hint of the second row.
    const QString twoLines = u"; LANDSTAL 1 2\r\nLANDSTAL 3 4\r\n"_s;
    QTest::newRow("hint holds") << twoLines << u"LANDSTAL"_s << qsizetype(17) << qsizetype(17);
    QTest::newRow("hint in a comment")
        << twoLines << u"LANDSTAL"_s << qsizetype(3) << qsizetype(17);
    QTest::newRow("hint one off") << twoLines << u"LANDSTAL"_s << qsizetype(18) << qsizetype(17);
    QTest::newRow("hint past the text")
        << twoLines << u"LANDSTAL"_s << qsizetype(900) << qsizetype(17);
    QTest::newRow("hint past the scan limit")
        << twoLines << u"LANDSTAL"_s << CarLocator::ScanLimit + 1 << qsizetype(17);
    // TRAIN does stand at 4, as the tail of AIRTRAIN. The first line takes 13 letters with its
    // line feed, so the vehicle's own line is at 14.
    QTest::newRow("hint inside a longer name")
        << u"AIRTRAIN 1 2\nTRAIN 3 4\n"_s << u"TRAIN"_s << qsizetype(4) << qsizetype(14);
    QTest::newRow("hint at a longer name")
        << u"SABRE1 1 2\nSABRE 3 4\n"_s << u"SABRE"_s << qsizetype(1) << qsizetype(12);
    QTest::newRow("hint at a value")
        << u"IDAHO LANDSTAL 2\nLANDSTAL 3 4\n"_s << u"LANDSTAL"_s << qsizetype(7) << qsizetype(18);
    // The blank typed in front belongs to the match. The first line holds it at 2, directly before
    // IDAHO, while the hint 3 points at IDAHO without it.
    QTest::newRow("hint without the typed blanks")
        << u"  IDAHO 1 2\n IDAHO 3 4\n"_s << u" IDAHO"_s << qsizetype(3) << qsizetype(2);
    QTest::newRow("hint where the line is gone")
        << u"IDAHO 1 2\n"_s << u"LANDSTAL"_s << qsizetype(1) << qsizetype(0);
}

// A noted position is a shortcut, never a source of truth: where the name no longer stands as
// the first token of its line there, the result is the search's.
void TestCarLocator::hintIsTakenOnlyWhereItHolds()
{
    QFETCH(QString, text);
    QFETCH(QString, carname);
    QFETCH(qsizetype, hint);
    QFETCH(qsizetype, position);

    // The lines in the table hold an identifier and two values, hence 3 tokens instead of
    // MaxParams.
    const CarLocation searched = CarLocator::locate(text, carname, 3);
    const CarLocation hinted = CarLocator::locate(text, carname, 3, hint);

    QCOMPARE(searched.position, position);
    verifySameLocation(hinted, searched);
}

// The second files change LANDSTAL's place by a longer first line, by tabs, or by dropping the
// first line. In two of them its first value changes as well, so values kept from the first file
// would show.
void TestCarLocator::sameVehicleInAnotherFile_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("mass"); // LANDSTAL's in the second file
    const QByteArray complete = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QByteArray longer = complete;
    // If the replacements in this function found nothing to replace, the file would stay as it is
    // and the first value expected from the row would not appear.
    longer.replace("; handling.cfg: vehicle handling data\r\n",
                   "; handling.cfg: vehicle handling data, by hand for the second mod\r\n");
    longer.replace("LANDSTAL 1700.0 ", "LANDSTAL 1650.0 ");
    QTest::newRow("longer first line") << longer << u"1650.0"_s;
    QTest::newRow("tabbed file") << test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s))
                                 << u"1700.0"_s;
    QByteArray shorter = complete;
    shorter.replace("; handling.cfg: vehicle handling data\r\n", "");
    shorter.replace("LANDSTAL 1700.0 ", "LANDSTAL 1800.0 ");
    QTest::newRow("first line gone") << shorter << u"1800.0"_s;
}

// Where a vehicle's line lay in the file loaded before says nothing about the next one.
void TestCarLocator::sameVehicleInAnotherFile()
{
    QFETCH(QByteArray, second);
    QFETCH(QString, mass);
    test::RecordingMessages messages;
    HandlingEditor editor(messages);
    const test::TabStripProbe tabStrip(editor);
    QVERIFY(loadFrom(editor, sharedDataDirectory(), QStringLiteral("handling-complete.cfg")));
    const int landstal = test::vehicleIndexOf(u"LANDSTAL");
    // Goes through the vehicle list instead of getCarSuper with a typed name. The same index is
    // picked again after the second load, and that second pick has to read the new text.
    editor.pickVehicle(landstal);
    verifyLocated(editor, tabStrip, messages, QStringLiteral("LANDSTAL"),
                  ownLine(editor.buffer().text(), QStringLiteral("LANDSTAL")));

    QVERIFY(loadText(editor, QString::fromLatin1(second)));
    editor.pickVehicle(landstal);

    const OwnLine expected = ownLine(QString::fromLatin1(second), QStringLiteral("LANDSTAL"));
    verifyLocated(editor, tabStrip, messages, QStringLiteral("LANDSTAL"), expected);
    QCOMPARE(editor.slot(0), mass);
}

// Takes in the fixtures by listing the directories, so a file added there is covered without a
// change here. The rows behind them build the cases around byte order marks, stray line ends and
// the scan limit.
void TestCarLocator::ownLinesAsTheSearchFindsThem_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &name : QDir(sharedDataDirectory()).entryList(QDir::Files)) {
        if (name.endsWith(u".cfg"))
            QTest::newRow(qPrintable(name))
                << QString::fromLatin1(test::readBytes(test::dataPath(name)));
    }
    for (const QString &name : QDir(locatorDataDirectory()).entryList(QDir::Files)) {
        QTest::newRow(qPrintable(u"locator/"_s + name))
            << QString::fromLatin1(test::readBytes(QDir(locatorDataDirectory()).filePath(name)));
    }
    const QString line = vehicleLine(u"LANDSTAL"_s, lineValues());
    QTest::newRow("byte order mark, indented, twice")
        << u"\u00EF\u00BB\u00BF"_s + line + u"\r\n \t"_s + line + u"\r\n"_s;
    // A carriage return ends the x line, so LANDSTAL begins one of its own. After the values, the
    // first carriage return ends the line and the pair behind it ends an empty one.
    QTest::newRow("carriage returns alone, and before a line feed")
        << u"x\r"_s + line + u"\r\r\n\t"_s + line;
    // The first token of the first line is "LANDSTAL;LANDSTAL" and that of a later one
    // "LANDSTALX". The name by itself begins only the last line.
    QTest::newRow("glued to a comment, a prefix, a longer name")
        << u"LANDSTAL;"_s + line + u"\nLAND 1\nLANDSTALX 2\n; LANDSTAL\n"_s + line;
    QTest::newRow("only inside lines") << u"x "_s + line + u"\n;"_s + line;
    // After ScanLimit - 5 blanks, LANDSTAL starts at ScanLimit - 4 and ends at ScanLimit + 3, so
    // the limit runs through the name. The second line and IDAHO lie wholly behind it.
    QTest::newRow("the lines beyond the limit")
        << QString(CarLocator::ScanLimit - 5, u' ') + line + u"\n"_s + line + u"\nIDAHO 1\n"_s;
}

// One walk through the text finds for each token the line a search finds for it, and the
// location from there is the same, outcome, tokens and range; the walk finds no other name.
void TestCarLocator::ownLinesAsTheSearchFindsThem()
{
    QFETCH(QString, text);
    const QHash<QString, qsizetype> lines = CarLocator::ownLines(text);
    static const QRegularExpression token(u"[^ \\t\\r\\n]+"_s);
    QSet<QString> names;
    // The first token behind a byte order mark, too, which stands in front of the first line.
    for (const QString &part : {text, text.sliced(syntax::firstLineStart(text))}) {
        for (QRegularExpressionMatchIterator it = token.globalMatch(part); it.hasNext();)
            names.insert(it.next().captured());
    }
    for (const QString &name : std::as_const(names)) {
        const CarLocation searched = CarLocator::locate(text, name, MaxParams);
        // Only a name that takes in part of a byte order mark is left to the search.
        if (!lines.contains(name) && text.startsWith(syntax::ByteOrderMark)
            && searched.position <= syntax::ByteOrderMark.size())
            continue;
        // value gives 0 for a name without an entry, which is also the position of a search that
        // found nothing. Tokens that begin no line, such as the values, are checked this way.
        QCOMPARE(lines.value(name), searched.position);
        verifySameLocation(CarLocator::locate(text, name, MaxParams, lines.value(name)), searched);
        if (QTest::currentTestFailed())
            return;
    }
    // The other direction: each name the walk reports has to be a token of the text.
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        QVERIFY2(names.contains(it.key()), qPrintable(it.key()));
}

// The offset is added to the line's start or end to get the limit. A limit one below the range's
// end still takes the line, as 100001 does for the scan limit. The position is kept as long as the
// identifier starts at or before the limit, even though the values then lie behind it.
void TestCarLocator::limitCountsInTheTextGiven_data()
{
    QTest::addColumn<bool>("fromStart"); // the limit counted from the line's start, else its end
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<bool>("located");
    QTest::addColumn<bool>("positionKept");
    QTest::newRow("the line's end at the limit") << false << qsizetype(-1) << true << true;
    QTest::newRow("one past the limit") << false << qsizetype(-2) << false << true;
    QTest::newRow("the line's start at the limit") << true << qsizetype(0) << false << true;
    QTest::newRow("the line's start past the limit") << true << qsizetype(-1) << false << false;
}

// A limit given counts as the scan limit does, in the positions of the text located in.
void TestCarLocator::limitCountsInTheTextGiven()
{
    QFETCH(bool, fromStart);
    QFETCH(qsizetype, offset);
    QFETCH(bool, located);
    QFETCH(bool, positionKept);
    // The comment takes five letters, so the line starts at 6. A limit of 6 reports that position
    // without locating the vehicle, a limit of 5 reports 0.
    const QString text = u"; x\r\n"_s + vehicleLine(u"LANDSTAL"_s, lineValues()) + u"\r\n"_s;
    const CarLocation whole = CarLocator::locate(text, u"LANDSTAL", MaxParams);
    QCOMPARE(whole.outcome, CarLocation::Outcome::Located);
    // The limit is measured from an unlimited enough first search, so the rows do not depend on
    // the length of the values.
    const qsizetype limit = (fromStart ? whole.position : whole.range.end) + offset;
    // The 0 in front of the limit stands for no hint, so the search runs from the start of the
    // text.
    const CarLocation limited = CarLocator::locate(text, u"LANDSTAL", MaxParams, 0, limit);
    QCOMPARE(limited.outcome == CarLocation::Outcome::Located, located);
    // A line that fails for the limit says so, which sets it apart from one with a wrong number of
    // values.
    QCOMPARE(limited.beyondLimit, !located);
    QCOMPARE(limited.position, positionKept ? whole.position : qsizetype(0));
    // Leaving the limit out and lifting it altogether give the same range for a text this short.
    QCOMPARE(CarLocator::locate(text, u"LANDSTAL", MaxParams, 0, CarLocator::NoLimit).range,
             whole.range);
}

} // namespace tarvik

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tarvik::TestCarLocator)
#include "test_car_locator.moc"
