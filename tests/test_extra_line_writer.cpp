#include "document/extra_line_writer.h"
#include "document/extra_lines.h"
#include "document/handling_editor.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "tuning/multituning.h"
#include "tuning/presets.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::Session;

using test::successText;

struct ExtraEdit
{
    int kind;
    int index; // 0-based
    QString text;
};

// What the user does between two saves: locate the vehicles in turn, as the search box does,
// edit, and press "save changes".
struct Step
{
    QStringList located;
    QMap<int, QString> values; // standard slots
    QList<ExtraEdit> extra;
};

using Steps = QList<Step>;

// The lines of a text that start with prefix, line ends included.
QByteArrayList linesStartingWith(const QByteArray &text, const QByteArray &prefix)
{
    QByteArrayList result;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(prefix))
            result.append(line);
    }
    return result;
}

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Steps)

namespace tarvik {

// Writing a vehicle's extra lines back into the file, byte for byte.
class TestExtraLineWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenFiles_data();
    void goldenFiles();
    void editsKeepTheTokenCount_data();
    void editsKeepTheTokenCount();
    void refusesValuesThatAreNotOneToken_data();
    void refusesValuesThatAreNotOneToken();
    void presetsAndBatchLeaveExtraLines();
    void askedFirstWhenAnotherProgramChangedTheFile_data();
    void askedFirstWhenAnotherProgramChangedTheFile();
};

void TestExtraLineWriter::goldenFiles_data()
{
    using extra::Bike;
    using extra::Boat;
    using extra::Flying;
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Steps>("steps");

    // PREDATOR's first boat value, BIKE's fifth, SPARROW's last flying value, each in a save of
    // its own.
    const Steps eachKind{
        {{u"PREDATOR"_s}, {}, {{Boat, 0, u"0.850"_s}}},
        {{u"BIKE"_s}, {}, {{Bike, 4, u"50.5"_s}}},
        {{u"SPARROW"_s}, {}, {{Flying, 17, u"12.25"_s}}},
    };
    QTest::newRow("each kind, LF") << u"each-kind-lf"_s << eachKind;
    QTest::newRow("each kind, CR LF") << u"each-kind-crlf"_s << eachKind;
    QTest::newRow("each kind, CR alone") << u"each-kind-cr"_s << eachKind;
    QTest::newRow("tabs and runs of blanks")
        << u"tabs-and-runs"_s << Steps{{{u"PREDATOR"_s}, {}, {{Boat, 7, u"0.75"_s}}}};
    // The extra line's edit lies in front of the standard line's, which grows.
    QTest::newRow("extra line before the standard line")
        << u"extra-before-standard"_s
        << Steps{{{u"PREDATOR"_s}, {{0, u"2250.55"_s}}, {{Boat, 0, u"0.8"_s}}}};
    QTest::newRow("two kinds and the standard line in one save")
        << u"two-kinds"_s
        << Steps{{{u"SEAPLANE"_s},
                  {{11, u"2"_s}},
                  {{Boat, 13, u"5.125"_s}, {Flying, 0, u"0.004"_s}}}};
    // The standard line grows in front of the boat line, whose edits still land in their places.
    QTest::newRow("standard line growing in front of the extra line")
        << u"standard-line-grows"_s
        << Steps{{{u"PREDATOR"_s},
                  {{0, u"2200.125"_s}},
                  {{Boat, 0, u"0.85"_s}, {Boat, 13, u"4.5"_s}}}};
    // Twelve of fourteen values: the thirteenth place cannot be filled.
    QTest::newRow("short line") << u"short-line"_s
                                << Steps{{{u"PREDATOR"_s},
                                          {},
                                          {{Boat, 11, u"0.99"_s}, {Boat, 12, u"1.0"_s}}}};
    // Two tokens beyond the fifteen values stay, the first of them even when edited.
    QTest::newRow("long line") << u"long-line"_s
                               << Steps{{{u"BIKE"_s},
                                         {},
                                         {{Bike, 14, u"0.65"_s}, {Bike, 15, u"2.0"_s}}}};
    // PREDATOR has a boat line but no line of its own: its boat data save on their own. It has no
    // bike line to edit, and LANDSTAL2's is not LANDSTAL's.
    QTest::newRow("boat line of a vehicle without a standard line")
        << u"without-standard-line"_s
        << Steps{{{u"LANDSTAL"_s, u"PREDATOR"_s}, {}, {{Boat, 0, u"9.9"_s}, {Bike, 0, u"9.9"_s}}}};
}

void TestExtraLineWriter::goldenFiles()
{
    QFETCH(QString, folder);
    QFETCH(Steps, steps);
    const QByteArray input = test::readBytes(test::dataPath(u"extra/%1/input.cfg"_s.arg(folder)));
    const QByteArray expected =
        test::readBytes(test::dataPath(u"extra/%1/expected.cfg"_s.arg(folder)));
    QVERIFY(!input.isEmpty() && !expected.isEmpty());

    Session s;
    QVERIFY(s.load(input, u"input.cfg"_s));
    for (const Step &step : steps) {
        for (const QString &name : step.located)
            s.editor.getCarSuper(name, HandlingEditor::LineTokens);
        for (auto it = step.values.cbegin(); it != step.values.cend(); ++it)
            s.editor.setSlot(it.key(), it.value());
        for (const ExtraEdit &edit : step.extra)
            s.editor.setExtraValue(edit.kind, edit.index, edit.text);
        s.write();
    }

    QCOMPARE(s.messages.count(successText), steps.size());
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), expected);
    QCOMPARE(s.editor.buffer().bytes(), expected);
    QCOMPARE(test::readBytes(s.path(u"input.cfg"_s)), input);
    // The re-read shows what was saved.
    QVERIFY(!s.editor.extra().isModified());
}

void TestExtraLineWriter::editsKeepTheTokenCount_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one value") << u"% B 1 2 3\r\n"_s << QStringList{u"1"_s, u"20"_s, u"3"_s}
                               << u"% B 1 20 3\r\n"_s;
    QTest::newRow("every value, longer and shorter")
        << u"% B\t1.000  2\t 3\n"_s << QStringList{u"1.5"_s, u"22.25"_s, u"-3e2"_s}
        << u"% B\t1.5  22.25\t -3e2\n"_s;
    QTest::newRow("fewer values than the line")
        << u"% B 1 2 3"_s << QStringList{u"4"_s} << u"% B 4 2 3"_s;
    QTest::newRow("more values than the line")
        << u"% B 1\r"_s << QStringList{u"4"_s, u"5"_s, u"6"_s} << u"% B 4\r"_s;
    QTest::newRow("nothing changed")
        << u"% B 1 2\r\n"_s << QStringList{u"1"_s, u"2"_s} << u"% B 1 2\r\n"_s;
}

void TestExtraLineWriter::editsKeepTheTokenCount()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    const QString text = u"B 0\r\n"_s + line;
    const ExtraLines lines = ExtraLineLocator::locate(text, u"B");
    QVERIFY(lines[extra::Boat].has_value());

    const QList<TextEdit> edits = ExtraLineWriter::edits(text, *lines[extra::Boat], values);
    for (qsizetype k = 1; k < edits.size(); ++k)
        QVERIFY(edits[k].offset < edits[k - 1].offset);
    QCOMPARE(test::applied(text, edits), u"B 0\r\n"_s + expected);
}

void TestExtraLineWriter::refusesValuesThatAreNotOneToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cause"); // what the message blames
    const QString separators = u"muss genau einen Wert enthalten: nicht leer, ohne Leerzeichen, "
                               u"Tabulatoren oder Zeilenumbrüche"_s;
    QTest::newRow("empty") << QString() << separators;
    QTest::newRow("blank inside") << u"0 8"_s << separators;
    QTest::newRow("tab") << u"0\t8"_s << separators;
    QTest::newRow("line feed") << u"0\n8"_s << separators;
    QTest::newRow("not a single byte")
        << u"0.8€"_s
        << u"enthält das Zeichen „€“, das die Datei nicht aufnehmen kann: sie hat für jedes "
           u"Zeichen nur ein Byte"_s;
}

void TestExtraLineWriter::refusesValuesThatAreNotOneToken()
{
    QFETCH(QString, text);
    QFETCH(QString, cause);
    Session s;
    QVERIFY(s.loadFixture(u"extra/two-kinds/input.cfg"_s));
    s.editor.getCarSuper(u"SEAPLANE"_s, HandlingEditor::LineTokens);
    s.editor.setSlot(0, u"5100.0"_s);
    s.editor.setExtraValue(extra::Flying, 2, text);

    s.write();

    QCOMPARE(s.messages.texts(),
             QStringList{
                 u"Das Feld „Gieren“ der Flugdaten %1. Es wurde nichts gespeichert."_s.arg(cause)});
    QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
    QCOMPARE(s.saved(), s.original);
    QCOMPARE(s.editor.buffer().bytes(), s.original);
    // The edits stay for the user to mend.
    QCOMPARE(s.editor.extraValue(extra::Flying, 2), text);
    QCOMPARE(s.editor.slot(0), u"5100.0"_s);
}

void TestExtraLineWriter::presetsAndBatchLeaveExtraLines()
{
    Session s;
    QVERIFY(s.loadFixture(u"extra/each-kind-crlf/input.cfg"_s));
    const QByteArrayList extraLines = linesStartingWith(s.original, "%")
                                      + linesStartingWith(s.original, "!")
                                      + linesStartingWith(s.original, "$");
    QCOMPARE(extraLines.size(), 3);

    // An edit of a boat value, then a preset and the batch's write of the vehicle.
    s.editor.getCarSuper(u"PREDATOR"_s, HandlingEditor::LineTokens);
    s.editor.setExtraValue(extra::Boat, 0, u"0.111"_s);
    for (const presets::Preset &preset : presets::table)
        presets::apply(s.editor, preset);
    s.write(HandlingEditor::Saving::No);
    const QByteArray afterBatchStep = s.editor.buffer().bytes();
    QVERIFY(afterBatchStep != s.original);
    // The re-read after the write shows the line as it is in the text.
    QCOMPARE(s.editor.extraValue(extra::Boat, 0), u"0.790"_s);

    // The whole batch over a file that has all three kinds.
    for (std::size_t i = 0; i < settings::multituning.size(); ++i)
        QVERIFY(s.settings.saveSetting(settings::multituning[i], u"1.5"_s));
    s.pick(u"LANDSTAL");
    multituning::tuning(s.editor, s.settings, s.messages);
    QCOMPARE(s.messages.count(successText), 1);
    const QByteArray saved = s.saved();
    QVERIFY(saved != s.original);
    for (const QByteArray &line : extraLines) {
        QCOMPARE(linesStartingWith(saved, line.left(line.indexOf(' ', 2))), QByteArrayList{line});
    }
}

void TestExtraLineWriter::askedFirstWhenAnotherProgramChangedTheFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void TestExtraLineWriter::askedFirstWhenAnotherProgramChangedTheFile()
{
    QFETCH(bool, answer);
    Session s;
    const QString folder = u"extra/extra-before-standard/"_s;
    QVERIFY(s.loadFixture(folder + u"input.cfg"_s));
    const QByteArray changed = s.original + "; von einem anderen Programm\r\n";
    QVERIFY(test::writeBytes(s.path(u"handling.cfg"_s), changed));
    s.editor.getCarSuper(u"PREDATOR"_s, HandlingEditor::LineTokens);
    s.editor.setSlot(0, u"2250.55"_s);
    s.editor.setExtraValue(extra::Boat, 0, u"0.8"_s);
    s.messages.answers = {answer};

    s.write();

    QCOMPARE(s.messages.asked.size(), 1);
    // One save for both lines: with "Nein" neither reaches the file.
    QCOMPARE(s.saved(),
             answer ? test::readBytes(test::dataPath(folder + u"expected.cfg"_s)) : changed);
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestExtraLineWriter)
#include "test_extra_line_writer.moc"
